// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Text.h"

#include <cstdint>

namespace kax {

namespace {

// Unicode code points of 0x80-0x9F in code page 1252; 0 where the code page has no character.
constexpr uint16_t HighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80-0x9F a byte is its own code point, so 0xE9 stays U+00E9. Inside that range the
// table decides: 0x80 gives U+20AC, while a hole such as 0x81 gives the replacement character
// U+FFFD.
uint32_t codePointOf(uint8_t c) {
    if (c >= 0x80 && c < 0xA0) return HighControls[c - 0x80] != 0 ? HighControls[c - 0x80] : 0xFFFD;
    return c;
}

// Three bytes are the longest form needed, since codePointOf gives nothing above U+FFFF. For
// example, U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The reverse of codePointOf, except that holes do not come back: 0x81 became U+FFFD, which ends
// here as '?'. Code point 0 returns on the first line, so it never matches a zero entry of the
// table.
char cp1252Of(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == cp) return char(0x80 + i);
    return '?';
}

} // namespace

std::string cp1252ToUtf8(const std::string& text) {
    std::string out;
    // Only a capacity estimate; bytes from 0x80 up need two or three bytes each, and the string
    // still grows when there are many of them.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) appendUtf8(out, codePointOf(uint8_t(c)));
    return out;
}

std::string utf8ToCp1252(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = uint8_t(text[i]);
        // The number of continuation bytes the lead byte announces, or -1 when it cannot start a
        // sequence: 0xE2 >> 4 is 14, so two follow.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // An invalid lead byte, or a sequence cut off by the end of the text.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Strips the length marker from the lead byte: for two extra bytes the mask is 0x0F, so
        // 0xE2 leaves 2.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            cp = cp << 6 | (next & 0x3F);
        }
        out += valid ? cp1252Of(cp) : '?';
        // A broken sequence uses up only its lead byte, so the next byte is tried as a fresh
        // start: C3 41 becomes "?A". A sound one is skipped whole, even when it has no code page
        // form and gave a single '?'.
        i += valid ? size_t(extra) + 1 : 1;
    }
    return out;
}

std::string withNumber(std::string_view text, int64_t number) {
    const size_t at = text.find("%d");
    if (at == std::string_view::npos) return std::string(text);
    // The marker is two characters long, hence at + 2. "%d of %d" with 3 becomes "3 of %d".
    return std::string(text.substr(0, at)) + std::to_string(number) + std::string(text.substr(at + 2));
}

std::string hexText(std::span<const uint8_t> bytes, HexCase letters) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    for (uint8_t b : bytes) {
        // The high half comes first, so 0x0A gives "0a" with its leading zero.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace kax
