// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// hiscore-keygen DIR [--bits N] [--passphrase-file F | --no-passphrase] [--user-id TEXT]
// Makes a key pair for whoever collects the highscore mails: DIR/Data.txt, the public-key record to
// put into the game's archive, DIR/secret.pgp, the secret key with a user id for a PGP 2.x reader
// (mode 0600), and DIR/public.pgp, the matching public key.

#include "pgp/Wipe.h"
#include "platform/system/WriteAll.h"
#include "tools/hiscore/CollectorKey.h"
#include "tools/hiscore/Passphrase.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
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

// One output file: its name inside DIR, its contents and the exact permissions it ends up with.
// The name is only borrowed; the callers here pass literals.
struct KeyFile {
    const char* name;
    std::vector<uint8_t> bytes;
    mode_t mode;
};

// Creates the file afresh and reports its own errors. After a failure a partial file may remain,
// which writeKeyFiles removes.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode) {
    unlink(path.c_str()); // a temporary left by an interrupted run
    // O_EXCL guarantees that this call made the file, so nobody's older, wider permissions apply
    // to it while the key is being written.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        std::cerr << "hiscore-keygen: cannot create " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // The umask may have taken bits away from the mode given to open(): 0644 under a umask of 077
    // becomes 0600. fchmod sets the mode exactly.
    bool ok = fchmod(fd, mode) == 0 &&
              kax::writeAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, a failed write would leave the descriptor open.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok) std::cerr << "hiscore-keygen: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return ok;
}

// Returns false so that callers can report and fail in one expression. It prints errno, so it has
// to come straight after the failing call, or after errno was set by hand.
bool failPlacing(const std::string& path) {
    std::cerr << "hiscore-keygen: cannot create " << path << ": " << std::strerror(errno) << "\n";
    return false;
}

// Writes the key files as a set: all of them or none. The first, the secret key, never replaces an
// existing one (a lost collector key loses every mail to it); the public files may replace older
// ones. Everything is written to temporaries before the first one takes its place.
bool writeKeyFiles(const std::string& dir, const std::vector<const KeyFile*>& files) {
    // Both lists run parallel to files: index i means the same file in all three, and index 0 is
    // the secret key. The temporaries lie in the target directory itself because link() and
    // rename() do not work across file systems.
    std::vector<std::string> paths, temporaries;
    for (const KeyFile* file : files) {
        paths.push_back(dir + "/" + file->name);
        temporaries.push_back(dir + "/." + file->name + ".tmp");
    }
    struct stat st {};
    for (size_t i = 0; i < files.size(); ++i) {
        // lstat does not follow links, so even a dangling symbolic link counts as an existing
        // name.
        if (lstat(paths[i].c_str(), &st) != 0) continue;
        // lstat succeeded and left no error to print, so one is chosen here. EISDIR stands for
        // everything that is not a regular file, not just directories.
        errno = i == 0 ? EEXIST : EISDIR;
        if (i == 0 || !S_ISREG(st.st_mode)) return failPlacing(paths[i]);
    }
    auto removeTemporaries = [&] {
        for (const auto& t : temporaries) unlink(t.c_str());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (!writeFile(temporaries[i], files[i]->bytes, files[i]->mode)) {
            removeTemporaries();
            return false;
        }
    }
    // link() fails when the name exists: the secret key cannot replace one made meanwhile.
    bool ok = link(temporaries[0].c_str(), paths[0].c_str()) == 0 || failPlacing(paths[0]);
    for (size_t i = 1; ok && i < files.size(); ++i) {
        if (std::rename(temporaries[i].c_str(), paths[i].c_str()) == 0) continue;
        ok = failPlacing(paths[i]);
        // Without its public files the new secret key is of no use, and left in place it would
        // make the next run into this directory stop at the existence check.
        unlink(paths[0].c_str());
    }
    // After link() the secret key has two names, and this removes the temporary one. Names already
    // renamed away no longer exist, so their unlink fails without effect.
    removeTemporaries();
    return ok;
}

} // namespace

// The passphrase is settled before the directory or the key is made, so a mistake there leaves
// nothing behind. Exit status 2 means wrong usage, 1 a failure on the way.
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
            // Text after the digits, as in "1024x", is refused. An empty value parses as 0 and
            // falls below the minimum. The range is checked as a long, so the cast to int loses
            // nothing.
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
            // Also reached by a second directory and by an option whose value is missing, since
            // the tests above require a following argument.
            return usage();
        }
    }
    if (dir.empty() || (noPassphrase && passphraseFile)) return usage();

    std::optional<std::string> passphrase;
    if (passphraseFile) {
        kax::PassphraseRead read = kax::readPassphraseFile(*passphraseFile);
        if (!read.text) {
            std::cerr << "hiscore-keygen: cannot read " << *passphraseFile
                      << (read.tooLong ? ": its first line is longer than " +
                                             std::to_string(kax::PassphraseMaxLength) + " bytes"
                                       : "")
                      << "\n";
            return 1;
        }
        passphrase = std::move(read.text);
    } else if (!noPassphrase) {
        kax::PassphraseRead first = kax::readPassphraseFromTerminal("Passphrase for the secret key: ");
        kax::PassphraseRead again = kax::readPassphraseFromTerminal("The same again: ");
        // Tested before the missing text: an overlong line has no text either and would be
        // reported as a missing terminal.
        if (first.tooLong || again.tooLong) {
            std::cerr << "hiscore-keygen: the passphrase is longer than " << kax::PassphraseMaxLength
                      << " bytes\n";
            return 1;
        }
        if (!first.text || !again.text) {
            std::cerr << "hiscore-keygen: no terminal for the passphrase; use --passphrase-file\n";
            return 1;
        }
        bool same = *first.text == *again.text;
        kax::wipe(again.text->data(), again.text->size());
        if (!same) {
            kax::wipe(first.text->data(), first.text->size());
            std::cerr << "hiscore-keygen: the passphrases differ\n";
            return 1;
        }
        passphrase = std::move(first.text);
    }
    // Covers both sources: a file whose first line is empty ends up here as well.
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
    // bits was checked against the same limits above, so an empty result can only mean the random
    // source.
    std::optional<kax::CollectorKey> key = kax::generateCollectorKey(bits);
    if (!key) {
        std::cerr << "hiscore-keygen: the system's random source failed\n";
        return 1;
    }
    // Taken once, so the secret and the public packets carry the same creation time.
    uint32_t created = uint32_t(std::time(nullptr));
    std::optional<std::vector<uint8_t>> secret = kax::secretKeyPackets(*key, created, userId, passphrase);
    if (!secret) {
        std::cerr << "hiscore-keygen: the system's random source failed\n";
        return 1;
    }
    // What the collector will read must open with the passphrase and give back this very key.
    const kax::Result<kax::CollectorKey> check = kax::readSecretKey(*secret, passphrase);
    // The check was the last use of the passphrase; wiping it here covers each return below.
    if (passphrase) kax::wipe(passphrase->data(), passphrase->size());
    if (!check || check->n != key->n || check->d != key->d || check->p != key->p || check->q != key->q ||
        check->u != key->u) {
        std::cerr << "hiscore-keygen: the secret key does not read back as written\n";
        return 1;
    }
    // Not const, unlike the other two, because its bytes are wiped after writing. Moving them in
    // leaves no second copy in secret.
    KeyFile secretFile{"secret.pgp", std::move(*secret), 0600};
    const KeyFile publicFile{"public.pgp", kax::publicKeyPackets(*key, created, userId), 0644};
    const KeyFile record{"Data.txt", kax::publicKeyRecord(*key), 0644};
    // The order matters: writeKeyFiles refuses to replace the first file and lets the others
    // replace older ones.
    const bool ok = writeKeyFiles(dir, {&secretFile, &record, &publicFile});
    // Wiped before the result is looked at, so that a failed write does not skip it.
    kax::wipe(secretFile.bytes.data(), secretFile.bytes.size());
    if (!ok) return 1;

    // Eight bytes, printed as 16 hexadecimal digits.
    std::vector<uint8_t> id = kax::keyIdentifier(*key);
    std::printf("key ");
    for (uint8_t b : id) std::printf("%02X", b);
    std::printf(", %d bits, written to %s\n", bits, dir.c_str());
    return 0;
}
