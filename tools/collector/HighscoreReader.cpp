// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/HighscoreReader.h"

#include "pgp/MessageDecryption.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <string_view>

namespace kax {

namespace {

// Turns an encrypted score message into checked fields in two steps: decryption yields the
// literal's bytes, and these are then split into lines and tested one by one. The second step
// works on plain bytes and needs no key. Text is tested in the game's code page and only then
// converted to UTF-8, so the limits count the bytes the game wrote.
bool isControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

// A decimal number as "%d" writes a signed 32-bit value: no sign but "-", no leading zero.
std::optional<int32_t> parseScore(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    // Ten digits are enough for any 32-bit value and keep the sum below far from overflowing 64
    // bits. "0" and "-5" pass; "", "-", "007" and "-0" do not.
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative)))
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The sign goes on before the range check because the range is lopsided: -2147483648 is
    // accepted, 2147483648 is not.
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

} // namespace

std::vector<uint8_t> keyIdentifierOf(std::span<const uint8_t> modulus) {
    std::vector<uint8_t> id(8, 0);
    const size_t count = std::min<size_t>(8, modulus.size());
    // Both ends are aligned, so a modulus shorter than 8 bytes keeps leading zeros: AB CD EF gives
    // 00 00 00 00 00 AB CD EF.
    std::copy(modulus.end() - long(count), modulus.end(), id.end() - long(count));
    return id;
}

Result<std::vector<uint8_t>> decryptHighscoreMessage(std::span<const uint8_t> message,
                                                     const SecretKeyOperation& key,
                                                     std::span<const uint8_t> keyId) {
    Result<DecryptedLiteral> literal = decryptMessage(
        message, keyId, [&key](std::span<const uint8_t> number) { return key.decrypt(number); },
        {.compressedAllowed = false, .maxLiteralBytes = HighscoreReaderMaxBodyBytes});
    if (!literal) return Failure{literal.reason()};
    return std::move(literal->body);
}

Result<HighscoreFieldsRead> readHighscoreFields(std::span<const uint8_t> body) {
    HighscoreFieldsRead read;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    std::vector<std::string_view> lines;
    for (size_t from = 0;;) {
        const size_t end = text.find("\r\n", from);
        // The rest after the last line break is pushed as well, even when empty. A message ending
        // in "\r\n" after its score therefore has five lines and is refused below.
        lines.push_back(
            text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) break;
        from = end + 2;
    }
    if (lines.size() != 4) return Failure{"the message does not hold the game's four lines"};
    static constexpr const char* FieldNames[] = {"game name", "name", "mail address"};
    std::string* fields[] = {&read.game, &read.name, &read.mail};
    for (size_t i = 0; i < 3; ++i) {
        const std::string_view field = lines[i];
        std::string problem;
        if (field.empty())
            problem = "is empty";
        else if (field.size() > HighscoreReaderFieldMaxLength)
            problem = "is longer than " + std::to_string(HighscoreReaderFieldMaxLength) + " characters";
        else if (std::any_of(field.begin(), field.end(), [](char c) { return isControl(uint8_t(c)); }))
            problem = "holds a control character";
        // Returning inside the loop makes the reason name the first bad field, and no partly
        // filled result gets out.
        if (!problem.empty()) return Failure{std::string("the ") + FieldNames[i] + " " + problem};
        *fields[i] = cp1252ToUtf8(std::string(field));
    }
    const std::optional<int32_t> score = parseScore(lines[3]);
    if (!score) return Failure{"the score is not a number in the table's range"};
    read.score = *score;
    return read;
}

} // namespace kax
