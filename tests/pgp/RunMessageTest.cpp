// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sealed run: what sealRun writes opens again to the same bytes with the secret key, and every
// way a run's message can be wrong or too large ends in its reason, within its bounds.

#include "pgp/RunMessage.h"

#include "pgp/Compression.h"
#include "storage/Bytes.h"
#include "tests/pgp/TestKeys.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace kax {
namespace {

struct Collector {
    const CollectorKey& key = keyOfBits(768);
    std::vector<uint8_t> record = publicKeyRecord(key);
    std::vector<uint8_t> id = keyIdentifier(key);
    SessionKeyDecryptor decrypt = [this](std::span<const uint8_t> number) {
        return std::optional<std::vector<uint8_t>>(rsaDecrypt(key, number));
    };
    Result<std::vector<uint8_t>> open(std::string_view armoured) const {
        return openRun(armoured, id, decrypt);
    }
};

// Bytes shaped like a demo: a header, then many short, similar records.
std::vector<uint8_t> demoLike(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::mt19937 random(7);
    for (size_t i = 0; i < size; ++i) bytes[i] = i % 17 == 0 ? uint8_t('F') : uint8_t(random() % 8);
    return bytes;
}

// A message whose plaintext packet is made by hand.
std::string sealedPacket(const Collector& collector, std::vector<uint8_t> packet) {
    MemoryStream plain;
    plain.append(packet);
    MemoryStream seed;
    return *encryptToKeyRecord(collector.record, plain, seed.reader(), systemMessageEnvironment());
}

// A literal data packet of that name and body.
std::vector<uint8_t> literalPacket(const std::string& name, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> packet(7 + name.size() + 4 + body.size(), 0);
    packet[0] = 0xAE;
    writeBe32(packet.data() + 1, uint32_t(6 + name.size() + body.size()));
    packet[5] = 'b';
    packet[6] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), packet.begin() + 7);
    std::copy(body.begin(), body.end(), packet.begin() + long(11 + name.size()));
    return packet;
}

std::vector<uint8_t> compressedPacket(uint8_t method, std::vector<uint8_t> deflated) {
    deflated.insert(deflated.begin(), {0xA3, method});
    return deflated;
}

TEST(RunMessage, SealedRunsOpenToTheirBytes) {
    const Collector collector;
    for (size_t size : {size_t(0), size_t(1), size_t(30000), size_t(300000)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> run = demoLike(size);
        const Result<std::string> sealed = sealRun(collector.record, run);
        ASSERT_TRUE(sealed) << sealed.reason();
        EXPECT_TRUE(sealed->starts_with("-----BEGIN PGP MESSAGE-----\n"));
        if (size == 300000) {
            EXPECT_LT(sealed->size(), size); // compressed before it is armoured
        }
        // Text around the block, as a mail part has it, is fine.
        const Result<std::vector<uint8_t>> opened = collector.open("attached:\r\n" + *sealed + "\r\n");
        ASSERT_TRUE(opened) << opened.reason();
        EXPECT_EQ(*opened, run);
    }
    // A run sent without the compressed packet around it opens too.
    const std::vector<uint8_t> run = demoLike(100);
    const Result<std::vector<uint8_t>> opened =
        collector.open(sealedPacket(collector, literalPacket(RunMessageFileName, run)));
    ASSERT_TRUE(opened) << opened.reason();
    EXPECT_EQ(*opened, run);
}

TEST(RunMessage, EveryWrongRunHasItsReason) {
    const Collector collector;
    EXPECT_EQ(sealRun(collector.record, std::vector<uint8_t>(RunMessageMaxRunBytes + 1)).reason(),
              "the data is larger than a message carries");
    EXPECT_EQ(sealRun(std::span<const uint8_t>(collector.record).first(100), demoLike(10)).reason(),
              "the public-key record is shorter than 352 bytes");

    const std::vector<uint8_t> literal = literalPacket(RunMessageFileName, demoLike(5000));
    const std::vector<uint8_t> deflated = *deflateRaw(literal);
    // A run that unpacks past the bound: zeros compress a thousandfold.
    const std::vector<uint8_t> bomb =
        *deflateRaw(literalPacket(RunMessageFileName, std::vector<uint8_t>(2 * RunMessageMaxRunBytes)));
    std::vector<uint8_t> damaged = deflated;
    for (size_t i = 0; i < damaged.size(); i += 3) damaged[i] ^= 0x5A;
    const Collector other{keyOfBits(512)};
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"no armour", "just text", "no PGP message"},
        {"larger than any run", std::string(RunMessageMaxArmouredBytes + 1, 'A'), "larger than any run"},
        {"for another key", *sealRun(other.record, demoLike(10)), "another key"},
        {"the score's message", *composeHighscoreMessage(collector.record, "g", "n", "m", 5), "holds no run"},
        {"another file", sealedPacket(collector, literalPacket("other.dem", demoLike(10))), "holds no run"},
        {"unpacks too far", sealedPacket(collector, compressedPacket(1, bomb)), "unpacks to more than"},
        {"cut short",
         sealedPacket(collector,
                      compressedPacket(1, {deflated.begin(), deflated.begin() + long(deflated.size() / 2)})),
         "cut short"},
        {"damaged", sealedPacket(collector, compressedPacket(1, damaged)), "compressed data"},
        {"another method", sealedPacket(collector, compressedPacket(2, deflated)), "unknown method"},
        {"packets after it",
         sealedPacket(collector,
                      [&] {
                          std::vector<uint8_t> twice = literal;
                          twice.insert(twice.end(), literal.begin(), literal.end());
                          return twice;
                      }()),
         "goes on after"},
    };
    for (const Case& c : cases) {
        const Result<std::vector<uint8_t>> opened = collector.open(c.text);
        EXPECT_FALSE(opened) << c.what;
        EXPECT_NE(opened.reason().find(c.reason), std::string::npos) << c.what << ": " << opened.reason();
    }
}

} // namespace
} // namespace kax
