// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Known answers for the digest, the cipher, the checksum, the armour and the random pool, with
// data fed in pieces and across block boundaries.

#include "pgp/Armour.h"
#include "pgp/Idea.h"
#include "pgp/Md5.h"
#include "pgp/MemoryStream.h"
#include "pgp/RandomPool.h"
#include "tests/pgp/MessageReader.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// Two lower-case digits a byte, to match the spelling of the expected strings. The buffer has room
// for them and snprintf's closing NUL.
std::string hex(std::span<const uint8_t> bytes) {
    std::string out;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// A view of the string's own storage, without its closing NUL: the string has to outlive the span.
// A temporary inside one expression lives long enough.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct DigestCase {
    std::string input;
    const char* digest;
};

TEST(Md5, MatchesKnownDigestsWholeAndInPieces) {
    // MD5 pads with one 0x80 byte and an eight-byte length. 55 bytes and their padding make
    // exactly one block, 55 + 1 + 8 = 64; with 56 the length no longer fits and a second block is
    // needed.
    const DigestCase cases[] = {
        // RFC 1321 appendix A.5
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // the lengths around the padding boundary
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(128, 'a'), "e510683b3f5ffe4093d021808bc6ff70"},
    };
    // Declared outside the loops so that one object goes through three digests a case; state left
    // over from one finish would spoil the next.
    Md5 reused;
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(hex(Md5::of(bytesOf(c.input))), c.digest);
        // The same object after finish starts afresh; pieces of 1, 7 and 13 bytes cross every boundary.
        for (size_t piece : {1, 7, 13}) {
            for (size_t at = 0; at < c.input.size(); at += piece)
                reused.update(bytesOf(c.input).subspan(at, std::min(piece, c.input.size() - at)));
            EXPECT_EQ(hex(reused.finish()), c.digest) << "pieces of " << piece;
        }
    }
}

TEST(Idea, MatchesPublishedVectors) {
    struct Case {
        IdeaKey key;
        IdeaBlock plain;
        const char* cipher;
    };
    // IDEA takes a 16-byte key and an 8-byte block. Bytes an initialiser leaves out are zero, so
    // the second key is 0x80 and fifteen zeros.
    const Case cases[] = {
        {{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}, {0, 0, 0, 1, 0, 2, 0, 3}, "11fbed2b01986de5"},
        {{0x80}, {}, "b1f5f7f87901370f"},
        {{0x2B, 0xD6, 0x45, 0x9F, 0x82, 0xC5, 0xB3, 0x00, 0x95, 0x2C, 0x49, 0x10, 0x48, 0x81, 0xFF, 0x48},
         {0xEA, 0x02, 0x47, 0x14, 0xAD, 0x5C, 0x4D, 0x84},
         "c8fb51d3516627a8"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(IdeaCipher(c.key).encrypt(c.plain)), c.cipher);
}

TEST(IdeaCfb, ResynchronisesAfterAShortBlockAndRoundTrips) {
    const IdeaKey key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // OpenPGP's ten-byte prefix: one cipher block, then its last two bytes again, which lets a
    // reader test the key early. It ends two bytes into a block, so the mode has to resynchronise
    // before the body.
    std::vector<uint8_t> prefix = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x77, 0x88};
    std::vector<uint8_t> body(1100);
    for (size_t i = 0; i < body.size(); ++i) body[i] = uint8_t(i * 7);

    // Encryption works in place and carries its feedback between calls, so one object takes the
    // prefix first and then the body. prefix itself stays in the clear for the comparison below.
    std::vector<uint8_t> wire = prefix;
    IdeaCfb cfb(key);
    cfb.encrypt(wire);
    // The body in chunks of 512 is the same as in one piece: 512 is a whole number of blocks.
    std::vector<uint8_t> encryptedBody = body;
    for (size_t at = 0; at < body.size(); at += 512)
        cfb.encrypt(std::span<uint8_t>(encryptedBody).subspan(at, std::min<size_t>(512, body.size() - at)));
    wire.insert(wire.end(), encryptedBody.begin(), encryptedBody.end());

    std::vector<uint8_t> plain = cfbDecrypt(key, wire, prefix.size());
    EXPECT_EQ(plain[6], plain[8]);
    EXPECT_EQ(plain[7], plain[9]);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 10), prefix);
    EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 10, plain.end()), body);

    // The mode's own decryption, in the same pieces, agrees with the reader written from the format.
    IdeaCfb reader(key);
    std::vector<uint8_t> decrypted = wire;
    // The calls split at the prefix, as when encrypting, so the resynchronisation falls at byte
    // 10. The body comes in one call here, though it was encrypted in three.
    reader.decrypt({decrypted.data(), prefix.size()});
    reader.decrypt({decrypted.data() + prefix.size(), decrypted.size() - prefix.size()});
    EXPECT_EQ(decrypted, plain);
}

TEST(Armour, Crc24OfTheCheckString) {
    EXPECT_EQ(crc24(bytesOf("123456789")), 0x21CF02u);
}

TEST(Armour, LinesPaddingAndChecksum) {
    const std::string header = "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\n";
    const std::string trailer = "-----END PGP MESSAGE-----\n";
    struct Case {
        size_t length;
        const char* lines;
    };
    // Three bytes make four characters and a line holds 64, so 48 bytes fill one line. 50 leave
    // two over, 0x30 and 0x31, which become "MDE=" on a line of their own.
    const Case cases[] = {
        // a whole line: no "=" padding, the checksum line follows at once
        {48, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\n=+PDL\n"},
        {50, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\nMDE=\n=nLjm\n"},
    };
    for (const Case& c : cases) {
        MemoryStream message;
        for (size_t i = 0; i < c.length; ++i) message.appendByte(uint8_t(i));
        EXPECT_EQ(armourMessage(message), header + c.lines + trailer);
        EXPECT_EQ(message.remaining(), 0u);
    }
}

// The reader takes the armour back from mail: text around it, CRLF line ends, trailing blanks,
// other header lines; and names what is wrong with a damaged one.
TEST(Armour, ReadsBackWhatMailMakesOfItAndNamesTheDamage) {
    MemoryStream message;
    for (size_t i = 0; i < 100; ++i) message.appendByte(uint8_t(i * 3));
    const std::string armoured = armourMessage(message);
    // Built from the formula again, because armourMessage has used the stream up. i * 3 wraps from
    // i = 86 on, so the last byte, 297, is 41.
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < 100; ++i) expected.push_back(uint8_t(i * 3));
    // Works on a copy and replaces each occurrence. The search goes on after the inserted text: "
    // \r\n" contains the "\n" it replaces and would otherwise be found again without end.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = armoured;
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    };
    std::string flipped = armoured;
    // The header takes 43 characters, so index 50 is the eighth of the first data line. The new
    // character differs but is still radix-64, which leaves the checksum to notice it.
    flipped[50] = flipped[50] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        const char* reason; // empty when it reads
    };
    const char* const truncated = "the PGP message is cut off before its checksum and end line";
    const char* const badCharacter = "the PGP message holds a line that is not radix-64";
    // find("\n=") + 1 keeps the newline and drops the checksum line; 80 characters end 37 into the
    // first data line. A text with its checksum but no end line counts as cut off too. "AA==" is
    // well formed by itself, but here data follows its padding.
    const Case cases[] = {
        {"as written", armoured, ""},
        {"text around it", "Hello,\nhere it is:\n\n" + armoured + "\n-- \nbye\n", ""},
        {"CRLF and blanks", replaced("\n", " \r\n"), ""},
        {"another header", replaced("Version: 2.3a\n", "Version: 2.3a\nComment: x\n"), ""},
        {"nothing", "Hello\n", "no PGP message in the text"},
        {"cut after the data", armoured.substr(0, armoured.find("\n=") + 1), truncated},
        {"cut in the middle", armoured.substr(0, 80), truncated},
        {"no end line", armoured.substr(0, armoured.find("-----END")), truncated},
        {"a changed character", flipped,
         "the PGP message's checksum does not match (a changed or lost character)"},
        {"a foreign character", replaced("Version: 2.3a\n\n", "Version: 2.3a\n\n*"), badCharacter},
        {"padding inside", replaced("Version: 2.3a\n\n", "Version: 2.3a\n\nAA==\n"), badCharacter},
    };
    for (const Case& c : cases) {
        const Result<std::vector<uint8_t>> read = dearmourMessage(c.text);
        EXPECT_EQ(read.reason(), c.reason) << c.what;
        if (read) {
            EXPECT_EQ(*read, expected) << c.what;
        }
    }
}

TEST(MemoryStream, ReadersAcrossBlocks) {
    MemoryStream stream;
    std::vector<uint8_t> data(1300);
    // The high bits are mixed in so that the pattern does not repeat after 256 bytes: index 0
    // gives 0, index 256 gives 1. A read from the wrong block would show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i ^ (i >> 8));
    stream.append(std::span<const uint8_t>(data).first(700));
    MemoryStream::Reader second = stream.reader();
    stream.append(std::span<const uint8_t>(data).subspan(700));

    std::vector<uint8_t> front(1300);
    EXPECT_EQ(stream.read(front.data(), 5), 5u);
    front[5] = uint8_t(stream.readByte());
    // 2000 are asked for but 1300 - 5 - 1 = 1294 are left, and front has room for just that many.
    EXPECT_EQ(stream.read(front.data() + 6, 2000), 1294u);
    EXPECT_EQ(front, data);
    EXPECT_EQ(stream.readByte(), -1);

    // The second reader was made before the later bytes arrived and still sees all of them.
    std::vector<uint8_t> again(1300);
    // Readers keep their own places: reading stream to its end has not moved this one.
    EXPECT_EQ(second.remaining(), 1300u);
    EXPECT_EQ(second.read(again.data(), again.size()), 1300u);
    EXPECT_EQ(again, data);

    stream.release();
    EXPECT_EQ(stream.remaining(), 0u);
}

// A clock that stands still: the time goes into the digest, so the pinned bytes need the same
// value on every run.
uint32_t fixedSeconds() {
    return 1000000000;
}

TEST(RandomPool, PinnedSequence) {
    RandomPool pool(fixedSeconds);
    MemoryStream seed;
    for (uint8_t i = 0; i < 16; ++i) seed.appendByte(i);
    pool.seedRandom(seed);
    EXPECT_EQ(seed.remaining(), 0u);
    std::vector<uint8_t> drawn(32);
    for (uint8_t& b : drawn) b = pool.randomByte();
    // MD5 over counter, time and pool; the second block has the counter one up.
    EXPECT_EQ(hex(drawn), "cce6e7460c028c7cabba9e0c0917c73c1c7cdf951678336656cb5b313f7ee060");
}

TEST(RandomPool, SeedLongerThanThePoolWrapsToItsStart) {
    std::vector<uint8_t> longSeed(300);
    for (size_t i = 0; i < longSeed.size(); ++i) longSeed[i] = uint8_t(i * 31 + 5);
    // The 44 bytes past 256 are XORed onto the start. The pattern repeats after 256 bytes, so
    // longSeed[256] equals longSeed[0], both 5, and the first 44 bytes of folded come out zero.
    std::vector<uint8_t> folded(longSeed.begin(), longSeed.begin() + 256);
    for (size_t i = 256; i < longSeed.size(); ++i) folded[i - 256] ^= longSeed[i];

    // A new pool with the fixed clock each time, so a difference between two results comes from
    // the seeds. 20 bytes reach into the second digest.
    auto draws = [](const std::vector<uint8_t>& seedBytes) {
        RandomPool pool(fixedSeconds);
        MemoryStream seed;
        seed.append(seedBytes);
        pool.seedRandom(seed.reader());
        std::vector<uint8_t> out(20);
        for (uint8_t& b : out) b = pool.randomByte();
        return out;
    };
    EXPECT_EQ(draws(longSeed), draws(folded));
    EXPECT_NE(draws(longSeed), draws(std::vector<uint8_t>(longSeed.begin(), longSeed.begin() + 256)));
}

} // namespace
} // namespace kax
