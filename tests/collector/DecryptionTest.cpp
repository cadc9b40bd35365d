// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collector's key handling and decryption: the secret key file as the key generator writes
// it, the secret-key operation against GMP, composed messages read back, the ways a message is
// refused, and the checks of the four fields.

#include "pgp/Armour.h"
#include "pgp/HighscoreMessage.h"
#include "tools/collector/HighscoreReader.h"
#include "tools/collector/SecretKeyOperation.h"
#include "tools/hiscore/CollectorKey.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kax {
namespace {

// Generates RSA keys and takes them through the stages the collector needs: written to a secret
// key file and read back, turned into a SecretKeyOperation, used to open composed messages, and
// last the body split into its fields. The stages are tested separately, so a failure points at
// one of them. They share the keys cached here by bit length and which: a repeated call returns
// the same key, which lets one call compose a message and a later one read it, while another which
// gives a separately generated key of equal size. The references stay usable as the cache grows,
// because std::map never moves its elements.
const CollectorKey& keyOfBits(int bits, int which = 0) {
    static std::map<std::pair<int, int>, CollectorKey> keys;
    auto found = keys.find({bits, which});
    if (found == keys.end()) found = keys.emplace(std::pair(bits, which), *generateCollectorKey(bits)).first;
    return found->second;
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(SecretKeyFile, ReadsBackWhatTheGeneratorWroteAndRefusesWhatItCannotOpen) {
    const CollectorKey& key = keyOfBits(512);
    // Both files hold the same key, time and user id and differ only in the passphrase, so what
    // the reader does differently comes from the protection alone.
    const std::vector<uint8_t> plain = *secretKeyPackets(key, 1700000000, "uid", std::nullopt);
    const std::vector<uint8_t> guarded = *secretKeyPackets(key, 1700000000, "uid", std::string("Zwei Worte"));
    EXPECT_FALSE(secretKeyIsProtected(plain));
    EXPECT_TRUE(secretKeyIsProtected(guarded));
    // The middle pair gives a passphrase for an unprotected file, which has to be ignored and not
    // refused.
    for (const auto& [file, passphrase] : {std::pair{plain, std::optional<std::string>()},
                                           std::pair{plain, std::optional<std::string>("unused")},
                                           std::pair{guarded, std::optional<std::string>("Zwei Worte")}}) {
        const Result<CollectorKey> read = readSecretKey(file, passphrase);
        ASSERT_TRUE(read) << read.reason();
        EXPECT_EQ(read->n, key.n);
        EXPECT_EQ(read->e, key.e);
        EXPECT_EQ(read->d, key.d);
        EXPECT_EQ(read->p, key.p);
        EXPECT_EQ(read->q, key.q);
        EXPECT_EQ(read->u, key.u);
    }
    // The file is taken by value, so each case damages its own copy and plain and guarded stay
    // whole for the cases after it.
    auto changed = [](std::vector<uint8_t> file, size_t at, uint8_t value) {
        file[at] = value;
        return file;
    };
    // Offsets in the packet: tag and two length bytes, version, time (4), validity (2), algorithm.
    const size_t cipherAt = 3 + 8 + 2 + key.n.size() + 2 + key.e.size();
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::optional<std::string> passphrase;
        const char* reason;
    };
    // The reasons are compared as whole strings below, so rewording one in the reader means
    // changing it here too.
    const char* const notAKey = "not a PGP 2.x secret key file, or a damaged one";
    const char* const wrongPassphrase = "wrong passphrase (or a damaged key file)";
    // Offset 3 is the version byte and offset 10 the algorithm, 3 + 1 + 4 + 2. For a 512-bit key
    // the cipher byte comes after 3 + 8 + 2 + 64 + 2 = 79 bytes and those of e. A changed byte
    // among the unprotected numbers gives the same reason as a wrong passphrase, which is why that
    // text names both causes.
    const Case cases[] = {
        {"no passphrase", guarded, std::nullopt, "the key is protected by a passphrase"},
        {"wrong passphrase", guarded, "Zwei Warte", wrongPassphrase},
        {"a changed secret byte", changed(plain, cipherAt + 8, plain[cipherAt + 8] ^ 1), std::nullopt,
         wrongPassphrase},
        {"the public key", publicKeyPackets(key, 1700000000, "uid"), std::nullopt, notAKey},
        {"cut short", std::vector<uint8_t>(plain.begin(), plain.begin() + 100), std::nullopt, notAKey},
        {"empty", {}, std::nullopt, notAKey},
        {"version 4", changed(plain, 3, 4), std::nullopt, notAKey},
        {"not RSA", changed(plain, 10, 17), std::nullopt, "not an RSA key"},
        {"another cipher", changed(guarded, cipherAt, 3), "Zwei Worte",
         "its numbers are protected with a cipher other than IDEA"},
        {"armoured text", bytesOf("-----BEGIN PGP SECRET KEY BLOCK-----\n"), std::nullopt, notAKey},
    };
    for (const Case& c : cases) {
        const Result<CollectorKey> read = readSecretKey(c.file, c.passphrase);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(read.reason(), c.reason) << c.what;
    }
}

// c^d mod n from GMP, as a block of the modulus's length.
std::vector<uint8_t> gmpDecrypt(const CollectorKey& key, const std::vector<uint8_t>& cipher) {
    // The arguments 1, 1, 1, 0 after each count mean most significant byte first, one-byte words
    // and no unused bits, which is how the key and the cipher block store their numbers.
    mpz_t c, d, n;
    mpz_inits(c, d, n, nullptr);
    mpz_import(c, cipher.size(), 1, 1, 1, 0, cipher.data());
    mpz_import(d, key.d.size(), 1, 1, 1, 0, key.d.data());
    mpz_import(n, key.n.size(), 1, 1, 1, 0, key.n.data());
    mpz_powm(c, c, d, n);
    std::vector<uint8_t> block(key.n.size(), 0);
    size_t count = 0;
    // mpz_export drops leading zero bytes and reports how many it wrote, none at all for zero. The
    // number therefore goes to raw first and is then copied to the end of the zeroed block: a
    // result of 126 bytes under a 128-byte modulus keeps two zero bytes in front.
    std::vector<uint8_t> raw(key.n.size());
    mpz_export(raw.data(), &count, 1, 1, 1, 0, c);
    std::copy(raw.begin(), raw.begin() + long(count), block.end() - long(count));
    mpz_clears(c, d, n, nullptr);
    return block;
}

TEST(SecretKeyOperation, AgreesWithGmpAtEveryKeySize) {
    std::mt19937 random(7);
    // 1023 bits leave the top bit of the modulus's first byte clear, and 176 is a very short
    // modulus, so lengths and carries are tried away from the round sizes too.
    for (int bits : {176, 512, 1023, 1280}) {
        const CollectorKey& key = keyOfBits(bits);
        const std::optional<SecretKeyOperation> operation = SecretKeyOperation::of(key);
        ASSERT_TRUE(operation) << bits;
        EXPECT_EQ(operation->blockLength(), key.n.size());
        for (int round = 0; round < 6; ++round) {
            std::vector<uint8_t> cipher(key.n.size());
            for (uint8_t& b : cipher) b = uint8_t(random());
            // A first byte smaller than that of n puts the whole number below n, whatever the
            // other bytes are. With n[0] = 0xC5, a random 0xF0 becomes 0xF0 % 0xC5 = 0x2B. Round 0
            // forces a leading zero byte instead.
            cipher[0] = round == 0 ? 0 : uint8_t(cipher[0] % key.n[0]);     // below n
            if (round == 1) std::fill(cipher.begin(), cipher.end() - 1, 0); // a tiny number
            const std::optional<std::vector<uint8_t>> block = operation->decrypt(cipher);
            ASSERT_TRUE(block) << bits;
            EXPECT_EQ(*block, gmpDecrypt(key, cipher)) << bits << " round " << round;
        }
        // The modulus itself is the smallest number out of range, so this pins the limit exactly.
        EXPECT_FALSE(operation->decrypt(key.n)); // not below the modulus
    }
    // Numbers that do not belong together are refused before any message.
    CollectorKey mixed = keyOfBits(512);
    mixed.d = keyOfBits(512, 1).d;
    EXPECT_FALSE(SecretKeyOperation::of(mixed));
    // The key is taken afresh, because the foreign d would already cause a refusal and hide
    // whether u is checked.
    mixed = keyOfBits(512);
    mixed.u = mixed.q; // not below q
    EXPECT_FALSE(SecretKeyOperation::of(mixed));
}

// Fixture with one recipient, the first 768-bit key. Tests compose to that key or to another one,
// but read always decrypts with this one.
class MessageReading : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so read can dereference
        // operation without a check of its own.
        if (std::optional<SecretKeyOperation> made = SecretKeyOperation::of(keyOfBits(768)))
            operation.emplace(*made);
        ASSERT_TRUE(operation);
    }

    // Composes a message to the given key and takes off the armour, so that tests can change
    // single bytes of the packets.
    std::vector<uint8_t> binary(const CollectorKey& to, const std::string& game, uint32_t score = 4711) {
        const Result<std::string> m =
            composeHighscoreMessage(publicKeyRecord(to), game, "Anna", "a@b.example", score);
        return *dearmourMessage(*m);
    }
    Result<std::vector<uint8_t>> read(const std::vector<uint8_t>& message) {
        return decryptHighscoreMessage(message, *operation, keyIdentifier(keyOfBits(768)));
    }

    std::optional<SecretKeyOperation> operation;
};

TEST_F(MessageReading, ComposedMessagesDecryptToTheirBody) {
    for (const std::string& game : {std::string("Ace"), std::string(127, 'g'), std::string("S\xFC\xDF")}) {
        // The score goes in as unsigned 32 bits and is written as signed, so 4294967295 comes out
        // as -1. The names cover a length of 127 and bytes above 0x7F, which must come back
        // unchanged.
        const Result<std::vector<uint8_t>> m = read(binary(keyOfBits(768), game, 4294967295u));
        // Comparing the reason, which is empty on success, makes a failure print why the message
        // was refused.
        ASSERT_EQ(m.reason(), "");
        EXPECT_EQ(std::string(m->begin(), m->end()), game + "\r\nAnna\r\na@b.example\r\n-1");
    }
    EXPECT_EQ(keyIdentifierOf(keyOfBits(768).n), keyIdentifier(keyOfBits(768)));
}

TEST_F(MessageReading, EveryDamageHasItsReason) {
    const std::vector<uint8_t> good = binary(keyOfBits(768), "Ace");
    // The length is read from the packet and not assumed, since the encrypted number may be
    // shorter than the modulus. With 96 bytes the body is 1 + 8 + 1 + 2 + 96 = 108 bytes, so the
    // session key packet ends at 111 and the encrypted data starts at 116.
    const size_t sessionEnd = 3 + (size_t(good[1]) << 8 | good[2]);
    const size_t dataStart = sessionEnd + 5; // the encrypted packet's header has four length bytes
    auto flipped = [&](size_t at, uint8_t mask) {
        std::vector<uint8_t> m = good;
        m[at] ^= mask;
        return m;
    };
    std::vector<uint8_t> leadingZero = good;
    // Index 15 is 3 header bytes, the version, 8 bytes of key identifier, the algorithm and the
    // 2-byte bit count. The bit count stays as it was, so it no longer fits a number that starts
    // with zero.
    leadingZero[15] = 0; // the first byte of the session key number, after its 16-bit bit count
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        const char* reason;
    };
    // The encrypted data starts with 8 random bytes and a repeat of the last two. Offset 8 is thus
    // the first repeated byte, whose change shows as a mismatch, and offset 10 the first byte of
    // the packet inside.
    const Case cases[] = {
        {"for another key", binary(keyOfBits(768, 1), "Ace"), "another key"},
        {"a changed session key number", flipped(40, 0x40), "does not decrypt"},
        {"a session key number that starts with a zero byte", leadingZero, "session key packet is damaged"},
        {"a changed check byte", flipped(dataStart + 8, 0x40), "does not open the data"},
        // CFB passes a changed ciphertext bit to the same plaintext bit: 0xAE becomes type 10.
        {"a changed literal packet tag", flipped(dataStart + 10, 0x04), "no literal data"},
        {"a byte after the end", longer, "goes on after"},
        {"cut short", shorter, "cut short"},
        {"the session key packet alone", std::vector<uint8_t>(good.begin(), good.begin() + long(sessionEnd)),
         "cut short"},
        {"no packet at all", bytesOf("hello"), "does not start with an encrypted session key"},
        {"empty", {}, "does not start with an encrypted session key"},
    };
    for (const Case& c : cases) {
        const Result<std::vector<uint8_t>> m = read(c.message);
        // Only a part of the reason is looked for, so the wording around it may change.
        EXPECT_NE(m.reason().find(c.reason), std::string::npos) << c.what << ": " << m.reason();
        EXPECT_FALSE(m) << c.what;
    }
}

TEST(HighscoreFields, TheGamesFourLinesAndTheirChecks) {
    struct Case {
        std::string body;
        const char* failure; // empty: accepted
        int32_t score;
    };
    // A score has a single accepted spelling within the signed 32-bit range: no plus sign, no
    // leading zero, no minus zero, and 2147483648 is one too many. A line end after the score
    // makes a fifth line, and bare line feeds do not separate lines. The control characters
    // include 0x7F.
    const Case cases[] = {
        {"Ace\r\nAnna\r\na@b\r\n4711", "", 4711},
        {"Ace\r\nAnna\r\na@b\r\n-2147483648", "", INT32_MIN},
        {"Ace\r\nAnna\r\na@b\r\n0", "", 0},
        {"Ace\r\nAnna\r\na@b\r\n2147483648", "score", 0},
        {"Ace\r\nAnna\r\na@b\r\n007", "score", 0},
        {"Ace\r\nAnna\r\na@b\r\n+5", "score", 0},
        {"Ace\r\nAnna\r\na@b\r\n-0", "score", 0},
        {"Ace\r\nAnna\r\na@b\r\n", "score", 0},
        {"Ace\r\nAnna\r\na@b\r\n12\r\n", "four lines", 0},
        {"Ace\nAnna\na@b\n12", "four lines", 0},
        {"\r\nAnna\r\na@b\r\n1", "game name is empty", 0},
        {"Ace\r\n" + std::string(128, 'n') + "\r\na@b\r\n1", "name is longer", 0},
        {"Ace\r\nAn\tna\r\na@b\r\n1", "name holds a control character", 0},
        {"Ace\r\nAnna\r\na@b\x7F\r\n1", "mail address holds a control character", 0},
    };
    for (const Case& c : cases) {
        const Result<HighscoreFieldsRead> read = readHighscoreFields(bytesOf(c.body));
        // The score is compared only for accepted bodies; the 0 in the refused cases is a filler.
        if (*c.failure == '\0') {
            ASSERT_TRUE(read) << c.body << ": " << read.reason();
            EXPECT_EQ(read->score, c.score) << c.body;
        } else {
            EXPECT_NE(read.reason().find(c.failure), std::string::npos) << c.body << ": " << read.reason();
        }
    }
    // Code page 1252 becomes UTF-8 for the store and the page.
    const Result<HighscoreFieldsRead> read = readHighscoreFields(bytesOf("S\xFC\xDF\r\n\x80uro\r\na@b\r\n1"));
    ASSERT_TRUE(read) << read.reason();
    // One byte may become several: 0xFC turns into C3 BC, and 0x80, the euro sign in code page
    // 1252, into E2 82 AC. The converted text can thus be longer than the line it came from.
    EXPECT_EQ(read->game, "S\xC3\xBC\xC3\x9F");
    EXPECT_EQ(read->name, "\xE2\x82\xAC"
                          "uro");
}

} // namespace
} // namespace kax
