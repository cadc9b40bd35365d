// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The composed message taken apart packet by packet with the collector's secret key, the
// composition failures on bad key records, and the seeding paths of the random pool.

#include "pgp/HighscoreMessage.h"

#include "storage/Bytes.h"
#include "tests/pgp/MessageReader.h"
#include "tests/pgp/TestKeys.h"
#include "tools/hiscore/CollectorKey.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kax {
namespace {

constexpr uint32_t TestSeconds = 1700000000;
uint8_t testSeedByte = 0;

uint32_t testClock() {
    return TestSeconds;
}
bool pinnedSource(uint8_t* out, size_t count) {
    std::memset(out, testSeedByte, count);
    return true;
}
bool failingSource(uint8_t*, size_t) {
    return false;
}

// The bytes a pool seeded like the composition hands out: the session key, then the padding.
std::vector<uint8_t> replicaDraws(size_t count) {
    RandomPool pool(testClock);
    MemoryStream seed;
    for (int i = 0; i < 16; ++i) seed.appendByte(testSeedByte);
    pool.seedRandom(seed);
    std::vector<uint8_t> out(count);
    for (uint8_t& b : out) b = pool.randomByte();
    return out;
}

struct BodyCase {
    int bits;
    std::string game, name, mail;
    uint32_t score;
    std::string body;
};

TEST(HighscoreMessage, DecryptsToTheBodyWithEveryFieldInPlace) {
    const BodyCase cases[] = {
        {1024, "game", "name", "mail", 12345, "game\r\nname\r\nmail\r\n12345"},
        {1024, std::string(127, 'g'), "N\xE4me", "a@b.example", 4294967295u,
         std::string(127, 'g') + "\r\nN\xE4me\r\na@b.example\r\n-1"},
        {176, "", "", "", 0, "\r\n\r\n\r\n0"}, // the smallest modulus: no padding at all
        {1280, "x", "y", "z", 500, "x\r\ny\r\nz\r\n500"},
    };
    bool paddingSkippedAZero = false;
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.bits);
        const CollectorKey& key = keyOfBits(c.bits);
        const size_t length = key.n.size();
        std::vector<uint8_t> record = publicKeyRecord(key);
        // Find a seed whose padding draws include a zero, so the skipping is exercised.
        for (testSeedByte = 0; length > 22 && testSeedByte < 200; ++testSeedByte) {
            std::vector<uint8_t> draws = replicaDraws(16 + length - 22);
            if (std::find(draws.begin() + 16, draws.end(), 0) != draws.end()) break;
        }
        RandomPool pool(testClock);
        Result<std::string> message = composeHighscoreMessage(record, c.game, c.name, c.mail, c.score,
                                                              {&pool, testClock, pinnedSource});
        ASSERT_TRUE(message) << message.reason();
        std::optional<std::vector<uint8_t>> binary = dearmour(*message);
        ASSERT_TRUE(binary);
        const std::vector<uint8_t>& b = *binary;

        // Session key packet.
        ASSERT_EQ(b[0], 0x85);
        const size_t sessionBody = readBe16(&b[1]);
        EXPECT_EQ(b[3], 2);
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 4, b.begin() + 12), keyIdentifier(key));
        EXPECT_EQ(b[12], 1);
        const size_t bits = readBe16(&b[13]);
        const size_t m = (bits + 7) / 8;
        EXPECT_EQ(sessionBody, 12 + m);
        EXPECT_LE(m, length);
        std::vector<uint8_t> block = rsaDecrypt(key, {&b[15], m});

        // The block: 00 02, padding of exactly L - 22 nonzero bytes (the draws without zeros), 00 01,
        // the key, its check value.
        std::vector<uint8_t> draws = replicaDraws(16 + 2 * length);
        std::vector<uint8_t> sessionKey(draws.begin(), draws.begin() + 16);
        std::vector<uint8_t> padding;
        for (size_t i = 16; padding.size() < length - 22; ++i) {
            if (draws[i] != 0)
                padding.push_back(draws[i]);
            else
                paddingSkippedAZero = true;
        }
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[1], 2);
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + 2, block.end() - 20), padding);
        EXPECT_EQ(block[length - 20], 0);
        EXPECT_EQ(block[length - 19], 1);
        EXPECT_EQ(std::vector<uint8_t>(block.end() - 18, block.end() - 2), sessionKey);
        uint16_t check = 0;
        for (uint8_t k : sessionKey) check = uint16_t(check + k);
        EXPECT_EQ(readBe16(&block[length - 2]), check);

        // Encrypted data packet, then the literal packet inside it.
        const size_t at = 3 + sessionBody;
        ASSERT_EQ(b[at], 0xA6);
        const size_t dataBody = readBe32(&b[at + 1]);
        ASSERT_EQ(b.size(), at + 5 + dataBody);
        IdeaKey idea;
        std::copy(sessionKey.begin(), sessionKey.end(), idea.begin());
        std::vector<uint8_t> plain =
            cfbDecrypt(idea, std::vector<uint8_t>(b.begin() + long(at + 5), b.end()), 10);
        EXPECT_EQ(plain[6], plain[8]);
        EXPECT_EQ(plain[7], plain[9]);
        const uint8_t* literal = &plain[10];
        EXPECT_EQ(literal[0], 0xAE);
        EXPECT_EQ(readBe32(literal + 1), c.body.size() + 13);
        EXPECT_EQ(dataBody, 10 + 5 + c.body.size() + 13);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(literal + 5), 9), "b\x07HiScore");
        EXPECT_EQ(readBe32(literal + 14), TestSeconds);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(literal + 18), plain.size() - 28), c.body);
    }
    EXPECT_TRUE(paddingSkippedAZero);
}

TEST(HighscoreMessage, WithoutUnpredictableBytesTheBodySeedsThePool) {
    std::vector<uint8_t> record = publicKeyRecord(keyOfBits(512));
    auto compose = [&](std::string_view name, UnpredictableSource source) {
        RandomPool pool(testClock);
        return *composeHighscoreMessage(record, "game", name, "mail", 77, {&pool, testClock, source});
    };
    // Same body, same second: the same message; another body changes everything.
    EXPECT_EQ(compose("name", failingSource), compose("name", failingSource));
    EXPECT_NE(compose("name", failingSource), compose("other", failingSource));
    testSeedByte = 1;
    std::string first = compose("name", pinnedSource);
    testSeedByte = 2;
    EXPECT_NE(compose("name", pinnedSource), first);
    // The real sources give a decodable message too.
    Result<std::string> real = composeHighscoreMessage(record, "g", "n", "m", 1);
    ASSERT_TRUE(real);
    EXPECT_TRUE(dearmour(*real));
}

TEST(HighscoreMessage, BadKeyRecordsAreFailures) {
    const std::vector<uint8_t> good = publicKeyRecord(keyOfBits(512));
    auto withLength = [&](uint32_t length) {
        std::vector<uint8_t> r = good;
        writeLe32(&r[PublicKeyRecordModulusOffset + 164], length);
        return r;
    };
    auto zeroed = [&](size_t offset) {
        std::vector<uint8_t> r = good;
        std::fill(r.begin() + long(offset), r.begin() + long(offset + 160), 0);
        return r;
    };
    std::vector<uint8_t> tinyModulus = zeroed(PublicKeyRecordModulusOffset);
    tinyModulus[PublicKeyRecordModulusOffset] = 0xFF; // n = 255 below the 64-byte block
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        const char* reason;
    };
    const char* const keyShort = "the public-key record is shorter than 352 bytes";
    const char* const modulusLength = "the public-key record's modulus length lies outside 22 to 160 bytes";
    const char* const keyInvalid = "the public-key record's numbers cannot encrypt a session key";
    const Case cases[] = {
        {"351 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), keyShort},
        {"empty", {}, keyShort},
        {"length 21", withLength(21), modulusLength},
        {"length 161", withLength(161), modulusLength},
        {"length 4294967295", withLength(0xFFFFFFFF), modulusLength},
        {"zero modulus", zeroed(PublicKeyRecordModulusOffset), keyInvalid},
        {"modulus below the block", tinyModulus, keyInvalid},
        {"zero exponent", zeroed(PublicKeyRecordExponentOffset), keyInvalid},
    };
    for (const Case& c : cases) {
        Result<std::string> message = composeHighscoreMessage(c.record, "g", "n", "m", 1);
        EXPECT_FALSE(message) << c.what;
        EXPECT_EQ(message.reason(), c.reason) << c.what;
    }
    EXPECT_EQ(composeHighscoreMessage(static_cast<DataSource*>(nullptr), "g", "n", "m", 1).reason(),
              "the public-key record Data.txt is missing");
    // Records of random bytes with a valid length either encrypt or fail; nothing in between.
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        // Random moduli of the stated length and random short exponents: garbage, but quick to raise.
        std::vector<uint8_t> record(PublicKeyRecordSize);
        const uint32_t length = 22 + uint32_t(random() % 139);
        for (uint32_t i = 0; i < length; ++i) record[PublicKeyRecordModulusOffset + i] = uint8_t(random());
        for (uint32_t i = 0; i < 3; ++i) record[PublicKeyRecordExponentOffset + i] = uint8_t(random());
        writeLe32(&record[PublicKeyRecordModulusOffset + 164], length);
        Result<std::string> message = composeHighscoreMessage(record, "g", "n", "m", 1);
        EXPECT_TRUE(message ? bool(dearmour(*message)) : message.reason() == keyInvalid);
    }
    // A longer file is read up to its first 352 bytes, as from the archive.
    std::vector<uint8_t> longer = good;
    longer.resize(400, 0xEE);
    MemorySource source(longer.data(), uint32_t(longer.size()));
    EXPECT_TRUE(composeHighscoreMessage(&source, "g", "n", "m", 1).ok());
}

} // namespace
} // namespace kax
