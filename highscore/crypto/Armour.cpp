/*
 * Turns a binary message into armoured text in one pass: each line read from the stream updates
 * the checksum and is then encoded. The finished checksum goes through the same encoder, after a
 * "=" of its own.
 */
#include "highscore/crypto/Armour.h"

#include <algorithm>

namespace kax {

namespace {

constexpr char ArmourAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char ArmourHeader[] = "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\n";
constexpr char ArmourTrailer[] = "-----END PGP MESSAGE-----\n";
// 48 bytes make 64 characters. As a multiple of 3 it keeps padding out of full lines.
constexpr size_t ArmourLineBytes = 48;

// One group of 1 to 3 bytes as four characters, padded with "=".
void appendGroup(std::string& out, const uint8_t* bytes, size_t count) {
    uint32_t group = uint32_t(bytes[0]) << 16;
    if (count > 1) group |= uint32_t(bytes[1]) << 8;
    if (count > 2) group |= bytes[2];
    // n bytes fill n + 1 characters: a single byte 0x41 becomes "QQ==".
    for (size_t i = 0; i < 4; ++i) out += i <= count ? ArmourAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
}

} // namespace

uint32_t crc24(std::span<const uint8_t> bytes, uint32_t crc) {
    for (uint8_t byte : bytes) {
        crc ^= uint32_t(byte) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            // Bit 24 is the bit just shifted out. Whatever stays above bit 23 is cut off by the
            // final mask.
            if (crc & 0x1000000) crc ^= 0x864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

std::string armourMessage(MemoryStream& message) {
    std::string out = ArmourHeader;
    out.reserve(out.size() + message.remaining() * 4 / 3 + message.remaining() / ArmourLineBytes + 64);
    uint32_t crc = Crc24Initial;
    uint8_t line[ArmourLineBytes];
    while (size_t count = message.read(line, sizeof line)) {
        crc = crc24({line, count}, crc);
        for (size_t i = 0; i < count; i += 3) appendGroup(out, line + i, std::min<size_t>(3, count - i));
        out += '\n';
    }
    uint8_t crcBytes[3] = {uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    out += '=';
    appendGroup(out, crcBytes, 3);
    out += '\n';
    out += ArmourTrailer;
    return out;
}

} // namespace kax
