// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The proof that a standard PGP 2.x reader reads what we write: hiscore-keygen makes the
// collector's key, hiscore-compose a message and a mail with a sealed run, and gpg1 imports the key
// and decrypts both. Also the tools' answers to bad key records and bad arguments.

#include "storage/Bytes.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kax {
namespace {

// Runs the key generator and the composer as separate processes and judges them by exit status,
// output and the files they leave. The fixture gives each gpg1 test a temporary folder with its
// own keyring; a generated secret key is imported there before a message composed for it is
// decrypted. Decrypted text is compared byte for byte, so line endings, character conversion and
// compression are covered by the same comparison. The refusal test stands outside the fixture, so
// it still runs where gpg1 is not installed.
const std::string Keygen = std::string(KAX_BIN_DIR) + "/hiscore-keygen";
const std::string Compose = std::string(KAX_BIN_DIR) + "/hiscore-compose";

class GpgInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test goes on
        // with an empty home.
        if (!onPath("gpg1")) GTEST_SKIP() << "gpg1 (Debian package gnupg1) is not installed";
        home = dir.path() + "/gnupg";
        std::filesystem::create_directory(home);
        // gpg warns about a home folder that others can access, so the mode is set to 0700
        // whatever the umask gave.
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    }

    ProgramRun gpg(std::vector<std::string> args) {
        // The common options go in front because gpg expects options before the command and its
        // files. The last one lets an import keep a user ID that carries no self-signature, which
        // gpg would otherwise drop.
        args.insert(args.begin(),
                    {"gpg1", "--homedir", home, "--batch", "--no-tty", "--allow-non-selfsigned-uid"});
        return runProgram(args, dir.path());
    }

    TempDir dir;
    std::string home;
};

TEST_F(GpgInterop, DecryptsMessagesToUnprotectedAndProtectedKeys) {
    // One key variant: what names both the trace and the key's folder, so it must be unique and
    // usable as a file name.
    struct Case {
        const char* what;
        std::vector<std::string> keygenArguments;
        std::vector<std::string> gpgArguments;
        std::string bits;
    };
    const std::string passphraseFile = dir.path() + "/passphrase";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // a program reads it.
    std::ofstream(passphraseFile) << "Zwei Worte\n";
    // The order matters: each round overwrites message.asc, and the wrong-passphrase check after
    // the loop needs the one for the protected key, so that case must come last.
    const Case cases[] = {
        {"unprotected", {"--no-passphrase"}, {}, "1024"},
        {"protected", {"--passphrase-file", passphraseFile}, {"--passphrase-file", passphraseFile}, "768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string keyDir = dir.path() + "/" + c.what;
        std::vector<std::string> keygen = {Keygen, keyDir, "--bits", c.bits};
        keygen.insert(keygen.end(), c.keygenArguments.begin(), c.keygenArguments.end());
        ProgramRun made = runProgram(keygen, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        struct stat secret {};
        ASSERT_EQ(stat((keyDir + "/secret.pgp").c_str(), &secret), 0);
        // The mask drops the file-type bits of st_mode; what remains must be read and write for
        // the owner alone.
        EXPECT_EQ(secret.st_mode & 0777, 0600u);
        // The public record has a fixed size: 352 bytes for the 1024-bit key and for the 768-bit
        // key alike.
        EXPECT_EQ(std::filesystem::file_size(keyDir + "/Data.txt"), 352u);

        // Both rounds import into the same keyring, so in the second one gpg1 has to pick the
        // right key by the identifier in the message.
        ProgramRun imported = gpg({"--import", keyDir + "/secret.pgp"});
        ASSERT_EQ(imported.status, 0) << imported.err;

        ProgramRun composed =
            runProgram({Compose, keyDir + "/Data.txt", "game", "name", "mail", "4711"}, dir.path());
        ASSERT_EQ(composed.status, 0) << composed.err;
        const std::string message = dir.path() + "/message.asc";
        std::ofstream(message, std::ios::binary) << composed.out;

        // The passphrase option, if there is one, has to precede --decrypt, so the list starts
        // with it and the command is appended.
        std::vector<std::string> decrypt = c.gpgArguments;
        decrypt.insert(decrypt.end(), {"--decrypt", message});
        ProgramRun reading = gpg(decrypt);
        EXPECT_EQ(reading.status, 0) << reading.err;
        // The fields are separated by CR LF, and nothing follows the score.
        EXPECT_EQ(reading.out, "game\r\nname\r\nmail\r\n4711");
    }
    // The protected key does not open with another passphrase.
    std::ofstream(passphraseFile) << "falsch\n";
    ProgramRun wrong = gpg({"--passphrase-file", passphraseFile, "--decrypt", dir.path() + "/message.asc"});
    EXPECT_NE(wrong.status, 0);
    EXPECT_EQ(wrong.out, "");
}

// The run is a compressed data packet around the literal data, which gpg1 unpacks to the run's bytes.
TEST_F(GpgInterop, DecryptsASealedRun) {
    const std::string keyDir = dir.path() + "/key";
    ProgramRun made = runProgram({Keygen, keyDir, "--no-passphrase", "--bits", "1024"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    ASSERT_EQ(gpg({"--import", keyDir + "/secret.pgp"}).status, 0);
    std::string run = "KAXDEMO\n";
    // Every seventh byte is 'F' and the others cycle through 0, 1 and 2: i = 0 to 7 gives F, 1, 2,
    // 0, 1, 2, 0, F. The pattern compresses well, and its zero bytes would expose any handling of
    // the run as a C string.
    for (int i = 0; i < 20000; ++i) run += char(i % 7 == 0 ? 'F' : i % 3);
    std::ofstream(dir.path() + "/run.dem", std::ios::binary) << run;
    ProgramRun mail = runProgram({Compose, "--run", dir.path() + "/run.dem", "--to", "collector@example.org",
                                  keyDir + "/Data.txt", "Zo\xC3\xAB", "name", "mail", "4711"},
                                 dir.path());
    ASSERT_EQ(mail.status, 0) << mail.err;
    EXPECT_NE(mail.out.find("To: collector@example.org\n"), std::string::npos);
    // Each armoured block alone: the score's first, then the run's.
    std::vector<std::string> blocks;
    // The condition moves at to the next opening line, and the body moves it past that block, so
    // the search ends when no further opening line is found. The 26 is the length of the closing
    // line with its newline, 25 + 1.
    for (size_t at = 0; (at = mail.out.find("-----BEGIN PGP MESSAGE-----", at)) != std::string::npos;) {
        const size_t end = mail.out.find("-----END PGP MESSAGE-----\n", at) + 26;
        blocks.push_back(mail.out.substr(at, end - at));
        at = end;
    }
    // The loop below indexes two blocks, so a different count has to end the test here.
    ASSERT_EQ(blocks.size(), 2u) << mail.out;
    // The name went in as UTF-8, C3 AB for its last letter, and must come out as the single byte
    // EB. The run must come back unchanged.
    const std::string expected[] = {"Zo\xEB\r\nname\r\nmail\r\n4711", run};
    for (size_t i = 0; i < 2; ++i) {
        const std::string file = dir.path() + "/block" + std::to_string(i) + ".asc";
        std::ofstream(file, std::ios::binary) << blocks[i];
        ProgramRun reading = gpg({"--decrypt", file});
        EXPECT_EQ(reading.status, 0) << reading.err;
        EXPECT_EQ(reading.out, expected[i]) << i;
    }
}

TEST(HiscoreTools, RefuseBadKeyRecordsAndArguments) {
    TempDir dir;
    ProgramRun made =
        runProgram({Keygen, dir.path() + "/key", "--no-passphrase", "--bits", "512"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    std::string good = slurp(dir.path() + "/key/Data.txt");
    // Returns the path it wrote, so the table below can create a damaged record in the same place
    // where it names it as an argument.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path() + "/" + name, std::ios::binary) << bytes;
        return dir.path() + "/" + name;
    };
    std::string badLength = good;
    // The modulus length is a little-endian number at byte 180. A value of 200 lies above the
    // upper limit of 160 while the file keeps its proper size.
    writeLe32(reinterpret_cast<uint8_t*>(badLength.data()) + 180, 200);
    struct Case {
        std::vector<std::string> argv;
        int status;
        std::string reason;
    };
    // Status 2 stands for arguments the tools cannot accept, status 1 for input or files that fail
    // later. 4294967296 is 2^32, one more than a 32-bit score can hold. In the name of two
    // characters the euro sign exists in code page 1252 but the snowman after it does not.
    const Case cases[] = {
        {{Compose, dir.path() + "/none.txt", "g", "n", "m", "1"}, 1, "missing"},
        {{Compose, write("short.txt", good.substr(0, 351)), "g", "n", "m", "1"}, 1, "shorter than 352"},
        {{Compose, write("length.txt", badLength), "g", "n", "m", "1"}, 1, "22 to 160"},
        {{Compose, write("zero.txt", std::string(352, '\0')), "g", "n", "m", "1"}, 1, "modulus length"},
        {{Compose, dir.path() + "/key/Data.txt", "g", "n", "m", "many"}, 2, "32-bit"},
        {{Compose, dir.path() + "/key/Data.txt", "g", "n", "m", "4294967296"}, 2, "32-bit"},
        {{Compose, dir.path() + "/key/Data.txt"}, 2, "usage"},
        {{Compose, "--to", "a@b", dir.path() + "/key/Data.txt", "g", "n", "m", "1"}, 2, "usage"},
        {{Compose, "--run", dir.path() + "/none.dem", dir.path() + "/key/Data.txt", "g", "n", "m", "1"},
         1,
         "none.dem"},
        {{Compose, "--run", dir.path() + "/key/Data.txt", "--to", "not an address",
          dir.path() + "/key/Data.txt", "g", "n", "m", "1"},
         1,
         "plain mail address"},
        {{Compose, dir.path() + "/key/Data.txt", "\xFF", "n", "m", "1"}, 1, "code page"},
        {{Compose, dir.path() + "/key/Data.txt", "g", "\xE2\x82\xAC\xE2\x98\x83", "m", "1"}, 1, "code page"},
        {{Keygen, dir.path() + "/key", "--no-passphrase"}, 1, "File exists"},
        {{Keygen, dir.path() + "/other", "--bits", "4096", "--no-passphrase"}, 2, "usage"},
        {{Keygen, dir.path() + "/other"}, 1, "no terminal"},
        {{Compose, dir.path(), "g", "n", "m", "1"}, 1, "a folder"},
        {{Compose, "/dev/zero", "g", "n", "m", "1"}, 1, "a device"},
        {{Keygen, dir.path() + "/other", "--passphrase-file", "/dev/zero"}, 1, "longer than 1024"},
        {{Keygen, dir.path() + "/blocked", "--no-passphrase", "--bits", "256"}, 1, "public.pgp"},
    };
    // public.pgp cannot be written: no orphan secret key may be left to refuse every retry.
    std::filesystem::create_directories(dir.path() + "/blocked/public.pgp");
    for (const Case& c : cases) {
        ProgramRun r = runProgram(c.argv, dir.path());
        EXPECT_EQ(r.status, c.status) << c.argv[1];
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.argv[1] << ": " << r.err;
        // Nothing may reach standard output on failure, or a redirected message file would hold
        // part of a message.
        EXPECT_EQ(r.out, "") << c.argv[1];
    }
    // The refused second key left the first one alone; the blocked one left nothing behind.
    EXPECT_EQ(slurp(dir.path() + "/key/Data.txt"), good);
    // An empty folder would pass too; the loop only rules out entries other than the obstacle made
    // above.
    for (const auto& left : std::filesystem::directory_iterator(dir.path() + "/blocked"))
        EXPECT_EQ(left.path().filename(), "public.pgp");
    // The obstacle is an empty folder, which remove can delete. The retry then succeeds although
    // its target folder exists, so it is existing key files, not the folder, that make the
    // generator refuse.
    std::filesystem::remove(dir.path() + "/blocked/public.pgp");
    ProgramRun retried =
        runProgram({Keygen, dir.path() + "/blocked", "--no-passphrase", "--bits", "256"}, dir.path());
    EXPECT_EQ(retried.status, 0) << retried.err;
}

} // namespace
} // namespace kax
