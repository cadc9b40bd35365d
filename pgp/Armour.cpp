// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/Armour.h"

#include <algorithm>
#include <array>

namespace kax {

namespace {

constexpr char ArmourAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char ArmourHeader[] = "-----BEGIN PGP MESSAGE-----\nVersion: 2.3a\n\n";
constexpr char ArmourTrailer[] = "-----END PGP MESSAGE-----\n";
constexpr size_t ArmourLineBytes = 48;
constexpr std::string_view ArmourBeginLine = "-----BEGIN PGP MESSAGE-----";
constexpr std::string_view ArmourEndLine = "-----END PGP MESSAGE-----";
constexpr int8_t ArmourNoDigit = -1;

// Why a text holds no message that can be read.
constexpr char ArmourTruncated[] = "the PGP message is cut off before its checksum and end line";
constexpr char ArmourBadCharacter[] = "the PGP message holds a line that is not radix-64";

// One group of 1 to 3 bytes as four characters, padded with "=".
void appendGroup(std::string& out, const uint8_t* bytes, size_t count) {
    uint32_t group = uint32_t(bytes[0]) << 16;
    if (count > 1) group |= uint32_t(bytes[1]) << 8;
    if (count > 2) group |= bytes[2];
    for (size_t i = 0; i < 4; ++i) out += i <= count ? ArmourAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
}

// The value of each character of the alphabet, ArmourNoDigit for every other byte.
constexpr std::array<int8_t, 256> armourDigits() {
    std::array<int8_t, 256> digits{};
    digits.fill(ArmourNoDigit);
    for (int i = 0; i < 64; ++i) digits[uint8_t(ArmourAlphabet[i])] = int8_t(i);
    return digits;
}
constexpr std::array<int8_t, 256> ArmourDigits = armourDigits();

// The text as lines without their line ends and trailing blanks, one at a time.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return true;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Appends the bytes of a line of radix-64 groups; false when it is not one. Padding may only end
// the last group of the data.
bool decodeLine(std::string_view line, std::vector<uint8_t>& out, bool& ended) {
    if (line.size() % 4 != 0 || ended) return false;
    for (size_t at = 0; at < line.size(); at += 4) {
        uint32_t group = 0;
        int pad = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = line[at + i];
            if (c == '=' && i >= 2) {
                ++pad;
            } else {
                const int8_t digit = ArmourDigits[uint8_t(c)];
                if (digit == ArmourNoDigit || pad > 0) return false;
                group |= uint32_t(digit);
            }
            group <<= i < 3 ? 6 : 0;
        }
        for (int i = 0; i < 3 - pad; ++i) out.push_back(uint8_t(group >> (16 - 8 * i)));
        if (pad > 0) {
            ended = true;
            if (at + 4 != line.size()) return false;
        }
    }
    return true;
}

} // namespace

Result<std::vector<uint8_t>> dearmourMessage(std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    bool found = false;
    while (!found && lines.next(line)) found = line == ArmourBeginLine;
    if (!found) return Failure{"no PGP message in the text"};
    // Header lines ("Version: ...") up to the empty line.
    while ((found = lines.next(line)) && !line.empty()) {
        if (line.find(':') == std::string_view::npos) return Failure{ArmourBadCharacter};
    }
    if (!found) return Failure{ArmourTruncated};

    std::vector<uint8_t> bytes;
    bool ended = false;
    std::vector<uint8_t> crc;
    for (;;) {
        if (!lines.next(line) || line == ArmourEndLine) return Failure{ArmourTruncated};
        // The checksum line is "=" and four characters; a data line never starts with "=".
        if (line.size() == 5 && line[0] == '=') {
            bool crcEnded = false;
            if (!decodeLine(line.substr(1), crc, crcEnded) || crc.size() != 3)
                return Failure{ArmourBadCharacter};
            break;
        }
        // A broken last line is where the text was cut off.
        if (!line.empty() && !decodeLine(line, bytes, ended))
            return Failure{lines.atEnd() ? ArmourTruncated : ArmourBadCharacter};
    }
    if (!lines.next(line) || line != ArmourEndLine) return Failure{ArmourTruncated};
    const uint32_t expected = uint32_t(crc[0]) << 16 | uint32_t(crc[1]) << 8 | crc[2];
    if (bytes.empty() || crc24(bytes) != expected)
        return Failure{"the PGP message's checksum does not match (a changed or lost character)"};
    return bytes;
}

uint32_t crc24(std::span<const uint8_t> bytes, uint32_t crc) {
    for (uint8_t byte : bytes) {
        crc ^= uint32_t(byte) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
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
