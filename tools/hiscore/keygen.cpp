// hiscore-keygen DIR [--bits N] [--passphrase-file F | --no-passphrase] [--user-id TEXT]
// Makes a key pair for whoever collects the highscore mails: DIR/Data.txt, the public-key record to
// put into the game's archive, DIR/secret.pgp, the secret key with a user id for a PGP 2.x reader
// (mode 0600), and DIR/public.pgp, the matching public key.

#include "highscore/crypto/Wipe.h"
#include "tools/hiscore/CollectorKey.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char DefaultUserId[] = "Kax highscore collector";

int usage() {
    std::cerr << "usage: hiscore-keygen DIR [--bits N] [--passphrase-file FILE | --no-passphrase] [--user-id "
                 "TEXT]\n"
                 "  N from 176 to 1280, default 1024\n";
    return 2;
}

// One line from the terminal with echo off; nothing when there is no terminal.
std::optional<std::string> readHidden(const char* prompt) {
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return std::nullopt;
    termios saved{};
    bool restore = tcgetattr(tty, &saved) == 0;
    if (restore) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    ssize_t ignored = write(tty, prompt, std::strlen(prompt));
    std::string line;
    char c;
    while (read(tty, &c, 1) == 1 && c != '\n') line += c;
    ignored = write(tty, "\n", 1);
    (void)ignored;
    if (restore) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return line;
}

// The first line of a file, without its line end.
std::optional<std::string> readPassphraseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode, bool exclusive) {
    int flags = O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC);
    int fd = open(path.c_str(), flags, mode);
    if (fd < 0) {
        std::cerr << "hiscore-keygen: cannot create " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    bool ok = fchmod(fd, mode) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok) std::cerr << "hiscore-keygen: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    int bits = kax::CollectorKeyDefaultBits;
    std::optional<std::string> passphraseFile;
    bool noPassphrase = false;
    std::string userId = DefaultUserId;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--bits" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < kax::CollectorKeyMinBits || value > kax::CollectorKeyMaxBits)
                return usage();
            bits = int(value);
        } else if (arg == "--passphrase-file" && i + 1 < argc) {
            passphraseFile = argv[++i];
        } else if (arg == "--no-passphrase") {
            noPassphrase = true;
        } else if (arg == "--user-id" && i + 1 < argc) {
            userId = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            return usage();
        }
    }
    if (dir.empty() || (noPassphrase && passphraseFile)) return usage();

    std::optional<std::string> passphrase;
    if (passphraseFile) {
        passphrase = readPassphraseFile(*passphraseFile);
        if (!passphrase) {
            std::cerr << "hiscore-keygen: cannot read " << *passphraseFile << "\n";
            return 1;
        }
    } else if (!noPassphrase) {
        passphrase = readHidden("Passphrase for the secret key: ");
        std::optional<std::string> again = readHidden("The same again: ");
        if (!passphrase || !again) {
            std::cerr << "hiscore-keygen: no terminal for the passphrase; use --passphrase-file\n";
            return 1;
        }
        bool same = *passphrase == *again;
        kax::wipe(again->data(), again->size());
        if (!same) {
            std::cerr << "hiscore-keygen: the passphrases differ\n";
            return 1;
        }
    }
    if (passphrase && passphrase->empty()) {
        std::cerr << "hiscore-keygen: empty passphrase; use --no-passphrase for an unprotected key\n";
        return 1;
    }

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "hiscore-keygen: cannot create " << dir << ": " << error.message() << "\n";
        return 1;
    }
    std::optional<kax::CollectorKey> key = kax::generateCollectorKey(bits);
    if (!key) {
        std::cerr << "hiscore-keygen: the system's random source failed\n";
        return 1;
    }
    uint32_t created = uint32_t(std::time(nullptr));
    std::optional<std::vector<uint8_t>> secret = kax::secretKeyPackets(*key, created, userId, passphrase);
    if (passphrase) kax::wipe(passphrase->data(), passphrase->size());
    if (!secret) {
        std::cerr << "hiscore-keygen: the system's random source failed\n";
        return 1;
    }
    // The secret key never replaces an existing one: a lost collector key loses every mail to it.
    bool ok = writeFile(dir + "/secret.pgp", *secret, 0600, true);
    kax::wipe(secret->data(), secret->size());
    ok = ok && writeFile(dir + "/public.pgp", kax::publicKeyPackets(*key, created, userId), 0644, false);
    ok = ok && writeFile(dir + "/Data.txt", kax::publicKeyRecord(*key), 0644, false);
    if (!ok) return 1;

    std::vector<uint8_t> id = kax::keyIdentifier(*key);
    std::printf("key ");
    for (uint8_t b : id) std::printf("%02X", b);
    std::printf(", %d bits, written to %s\n", bits, dir.c_str());
    return 0;
}
