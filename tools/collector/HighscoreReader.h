// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a highscore message with the collector's secret key: the session key packet, the RSA
// step, the session key block with its checksum, the IDEA-encrypted data with its check bytes and
// the literal data inside; then the game's four lines and their checks. Every way a message can
// be wrong ends in a reason, never in a row.

#include "platform/system/Result.h"
#include "tools/collector/SecretKeyOperation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kax {

// The 8-byte key identifier of a modulus (its low 64 bits, most significant byte first).
std::vector<uint8_t> keyIdentifierOf(std::span<const uint8_t> modulus);

// The game's four lines are a few hundred bytes; a body past this bound is none of them.
constexpr size_t HighscoreReaderMaxBodyBytes = 4096;

// Decrypts a binary message (the armour already taken off) to its literal data; fails with the
// reason in English.
Result<std::vector<uint8_t>> decryptHighscoreMessage(std::span<const uint8_t> message,
                                                     const SecretKeyOperation& key,
                                                     std::span<const uint8_t> keyId);

// The longest field the game sends, and the range of the table's scores.
constexpr size_t HighscoreReaderFieldMaxLength = 127;

struct HighscoreFieldsRead {
    std::string game, name, mail; // UTF-8 (the game writes code page 1252)
    int32_t score = 0;
};

// Splits "game\r\nname\r\nmail\r\nscore" and checks each part; fails with the first unsound one.
Result<HighscoreFieldsRead> readHighscoreFields(std::span<const uint8_t> body);

} // namespace kax
