// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/HighscoreMessage.h"

#include "pgp/Armour.h"
#include "pgp/Idea.h"
#include "pgp/MultiPrecision.h"
#include "pgp/Wipe.h"
#include "storage/Bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/random.h>
#include <unistd.h>

namespace kax {

namespace {

// Builds an armoured PGP message that holds a game's name, a player's name and mail, and a score.
// The text is wrapped in a literal packet and encrypted with IDEA under a random session key,
// which itself goes ahead in a packet encrypted with the RSA numbers of the key record. The random
// pool is seeded before the first byte is drawn from it, since session key, padding and prefix all
// come from there. Failures travel back as a Result, with running out of memory turned into one at
// the outer call.
constexpr uint8_t PacketSessionKey = 0x85;    // type 1, two length bytes
constexpr uint8_t PacketEncryptedData = 0xA6; // type 9, four length bytes
constexpr uint8_t PacketLiteralData = 0xAE;   // type 11, four length bytes
constexpr char LiteralFileName[] = "HiScore";
constexpr size_t LiteralFileNameLength = sizeof LiteralFileName - 1;
constexpr size_t SessionKeyBytes = 16;
constexpr size_t CipherChunk = 512;

void appendBe16(MemoryStream& out, uint16_t value) {
    uint8_t bytes[2];
    writeBe16(bytes, value);
    out.append(bytes, 2);
}

void appendBe32(MemoryStream& out, uint32_t value) {
    uint8_t bytes[4];
    writeBe32(bytes, value);
    out.append(bytes, 4);
}

// The text up to its first zero byte, as a C string format would take it.
std::string_view untilZero(std::string_view text) {
    // Without a zero byte find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\0'));
}

// The session key block (00 02, nonzero padding, 00, the cipher, the key, its check value) raised to
// the public exponent. Returns false when the key's numbers cannot encrypt.
bool writeSessionKeyPacket(MemoryStream& out, std::span<const uint8_t> record, const uint8_t* sessionKey,
                           RandomPool& pool) {
    // encryptToKeyRecord has already held this length to 22 to 160; below 20 the subtractions here
    // would wrap around, and above 160 the block would overflow. For 64 bytes the padding fills 2
    // to 43, the zero is at 44, the cipher at 45, the key at 46 to 61 and the check value at 62
    // and 63.
    const uint32_t length = readLe32(record.data() + PublicKeyRecordModulusOffset + MpNumberBytes + 4);
    uint8_t block[PublicKeyRecordMaxModulusBytes];
    block[0] = 0x00;
    block[1] = 0x02;
    for (size_t i = 2; i < length - 20; ++i) {
        uint8_t byte;
        // The first zero after the 02 marks the end of the padding, so a zero drawn here would
        // make the reader look for the key too early.
        do byte = pool.randomByte();
        while (byte == 0);
        block[i] = byte;
    }
    block[length - 20] = 0x00;
    block[length - 19] = 0x01; // IDEA
    std::memcpy(block + length - 18, sessionKey, SessionKeyBytes);
    uint16_t check = 0;
    // Sixteen bytes add up to at most 16 * 255 = 4080, so the 16-bit sum cannot overflow.
    for (size_t i = 0; i < SessionKeyBytes; ++i) check = uint16_t(check + sessionKey[i]);
    writeBe16(block + length - 2, check);

    mpSetPrecision(MpNumberUnits);
    MpNumber plain = numberFromBigEndian({block, length});
    wipe(block, sizeof block);
    const MpNumber modulus =
        numberFromRecord(record.subspan<PublicKeyRecordModulusOffset, NumberRecordSize>());
    const MpNumber exponent =
        numberFromRecord(record.subspan<PublicKeyRecordExponentOffset, NumberRecordSize>());
    MpNumber encrypted;
    ModExpStatus status = modExp(encrypted, plain, exponent, modulus);
    // The number still contains the session key, so it is wiped before the status is looked at and
    // neither return leaves it behind.
    wipe(plain.data(), sizeof plain);
    // Any block raised to the power zero is 1, from which no session key could be recovered.
    if (status != ModExpStatusOk || mpIsZero(exponent)) return false;

    uint8_t number[MpNumberBytes];
    size_t count = numberToBigEndian(encrypted, number);
    out.appendByte(PacketSessionKey);
    // The 12 are the version (1), the eight bytes from the record, the algorithm (1) and the bit
    // count (2). An encrypted number of 128 bytes gives 140.
    appendBe16(out, uint16_t(12 + count));
    out.appendByte(2); // version
    out.append(record.data(), 8);
    out.appendByte(1); // RSA
    appendBe16(out, uint16_t(mpBitLength(encrypted)));
    out.append(number, count);
    return true;
}

MemoryStream literalPacket(MemoryStream& body, uint32_t time) {
    MemoryStream packet;
    packet.appendByte(PacketLiteralData);
    // The 6 are the format byte, the name's length byte and four bytes of time. With the seven
    // letters of the name, a body of 30 bytes gives 43. The length has to be taken before the loop
    // below reads the body empty.
    appendBe32(packet, uint32_t(body.remaining() + 6 + LiteralFileNameLength));
    // Marks the data as binary, so a reader keeps the line ends as they are.
    packet.appendByte('b');
    packet.appendByte(uint8_t(LiteralFileNameLength));
    packet.append(LiteralFileName, LiteralFileNameLength);
    appendBe32(packet, time);
    uint8_t chunk[CipherChunk];
    while (size_t count = body.read(chunk, sizeof chunk)) packet.append(chunk, count);
    return packet;
}

void writeEncryptedPacket(MemoryStream& out, MemoryStream& literal, const uint8_t* sessionKey,
                          RandomPool& pool) {
    out.appendByte(PacketEncryptedData);
    // The ciphertext is as long as the plaintext, so only the ten prefix bytes are added.
    appendBe32(out, uint32_t(10 + literal.remaining()));

    IdeaKey key;
    std::memcpy(key.data(), sessionKey, SessionKeyBytes);
    IdeaCfb cfb(key);
    wipe(key.data(), key.size());

    uint8_t prefix[10];
    for (int i = 0; i < 8; ++i) prefix[i] = pool.randomByte();
    // Repeating bytes 6 and 7 lets the receiver notice a wrong session key right after decrypting
    // the prefix.
    prefix[8] = prefix[6];
    prefix[9] = prefix[7];
    cfb.encrypt(prefix);
    out.append(prefix, sizeof prefix);

    uint8_t chunk[CipherChunk];
    // The same cfb handles the prefix and then the chunks in order, because in this mode each
    // block depends on the ciphertext before it.
    while (size_t count = literal.read(chunk, sizeof chunk)) {
        cfb.encrypt({chunk, count});
        out.append(chunk, count);
    }
    cfb.clear();
}

// Why no message is made from the key record.
constexpr char KeyMissing[] = "the public-key record Data.txt is missing";
constexpr char KeyShort[] = "the public-key record is shorter than 352 bytes";

Result<std::string> compose(std::span<const uint8_t> record, std::string_view game, std::string_view name,
                            std::string_view mail, uint32_t score, const MessageEnvironment& environment) {
    MemoryStream body;
    body.append(untilZero(game).data(), untilZero(game).size());
    body.append("\r\n", 2);
    body.append(untilZero(name).data(), untilZero(name).size());
    body.append("\r\n", 2);
    body.append(untilZero(mail).data(), untilZero(mail).size());
    body.append("\r\n", 2);
    char number[16];
    // The score is printed as signed: 4294967295 comes out as -1. The longest result, -2147483648,
    // has 11 characters and fits.
    int digits = std::snprintf(number, sizeof number, "%d", int32_t(score));
    body.append(number, size_t(digits));
    // Taken before literalPacket reads the body to its end.
    MemoryStream::Reader seedFallback = body.reader();
    MemoryStream literal = literalPacket(body, environment.clock());
    return encryptToKeyRecord(record, literal, seedFallback, environment);
}

} // namespace

// Consumes plaintext on success. The checks and the session key packet come before it is touched,
// so on a returned Failure it is still unread.
Result<std::string> encryptToKeyRecord(std::span<const uint8_t> record, MemoryStream& plaintext,
                                       MemoryStream::Reader seedFallback,
                                       const MessageEnvironment& environment) {
    if (record.size() < PublicKeyRecordSize) return Failure{KeyShort};
    record = record.first(PublicKeyRecordSize);
    const uint32_t modulusBytes = readLe32(record.data() + PublicKeyRecordModulusOffset + MpNumberBytes + 4);
    // 22 is the block without any padding: 2 leading bytes, the zero, the cipher, 16 key bytes and
    // 2 check bytes. The upper limit is the size of the block buffer in writeSessionKeyPacket.
    if (modulusBytes < PublicKeyRecordMinModulusBytes || modulusBytes > PublicKeyRecordMaxModulusBytes)
        return Failure{"the public-key record's modulus length lies outside 22 to 160 bytes"};

    RandomPool& pool = *environment.pool;
    uint8_t seed[16];
    if (environment.unpredictable(seed, sizeof seed)) {
        MemoryStream seedStream;
        seedStream.append(seed, sizeof seed);
        pool.seedRandom(seedStream);
        wipe(seed, sizeof seed);
    } else {
        // Without system randomness the pool is seeded from the caller's reader; compose passes
        // the message text.
        pool.seedRandom(seedFallback);
    }

    uint8_t sessionKey[SessionKeyBytes];
    for (uint8_t& byte : sessionKey) byte = pool.randomByte();

    MemoryStream out;
    if (!writeSessionKeyPacket(out, record, sessionKey, pool)) {
        wipe(sessionKey, sizeof sessionKey);
        return Failure{"the public-key record's numbers cannot encrypt a session key"};
    }
    writeEncryptedPacket(out, plaintext, sessionKey, pool);
    wipe(sessionKey, sizeof sessionKey);
    return armourMessage(out);
}

// The mapping lives only until this function returns, so compose must not keep the span. The size
// is checked first, so that the mapped range lies within the source.
Result<std::string>
withKeyRecord(DataSource* keyRecord,
              const std::function<Result<std::string>(std::span<const uint8_t>)>& compose) {
    if (keyRecord == nullptr) return Failure{KeyMissing};
    if (keyRecord->size() < PublicKeyRecordSize) return Failure{KeyShort};
    MappedRange range;
    const uint8_t* bytes = range.map(*keyRecord, 0, PublicKeyRecordSize);
    if (bytes == nullptr) return Failure{KeyMissing};
    return compose({bytes, PublicKeyRecordSize});
}

bool systemUnpredictableBytes(uint8_t* out, size_t count) {
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues, 256 bytes a call; emscripten has no getrandom.
    for (size_t done = 0; done < count; done += 256)
        if (getentropy(out + done, std::min<size_t>(256, count - done)) != 0) return false;
    return true;
#else
    // With GRND_NONBLOCK the call fails instead of waiting when the kernel's generator is not
    // ready yet.
    ssize_t got = getrandom(out, count, GRND_NONBLOCK);
    // An error (-1) and a short read both count as failure, so the caller never uses a partly
    // filled buffer.
    return got == ssize_t(count);
#endif
}

MessageEnvironment systemMessageEnvironment() {
    // The environment only points to the process's pool, so messages made with it share one random
    // state.
    return {&processRandomPool(), systemSeconds, systemUnpredictableBytes};
}

Result<std::string> composeHighscoreMessage(std::span<const uint8_t> keyRecord, std::string_view game,
                                            std::string_view name, std::string_view mail, uint32_t score,
                                            const MessageEnvironment& environment) {
    try {
        return compose(keyRecord, game, name, mail, score, environment);
    } catch (const std::bad_alloc&) {
        // The caller reports it and carries on; a library never ends the process.
        return Failure{ComposeOutOfMemory};
    }
}

Result<std::string> composeHighscoreMessage(DataSource* keyRecord, std::string_view game,
                                            std::string_view name, std::string_view mail, uint32_t score,
                                            const MessageEnvironment& environment) {
    // Capturing by reference works because withKeyRecord calls the lambda before it returns.
    return withKeyRecord(keyRecord, [&](std::span<const uint8_t> record) {
        return composeHighscoreMessage(record, game, name, mail, score, environment);
    });
}

} // namespace kax
