// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ASCII armour of a PGP message: radix-64 lines of 64 characters, the CRC-24 checksum line
// (RFC 4880 section 6.1) and the begin and end lines. Lines end with a line feed only. The reader
// takes what mail makes of it too: text around the block, CRLF line ends, trailing blanks.

#include "pgp/MemoryStream.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

constexpr uint32_t Crc24Initial = 0xB704CE;

// The CRC-24 of bytes, continued from crc (generator 0x864CFB, no final XOR).
uint32_t crc24(std::span<const uint8_t> bytes, uint32_t crc = Crc24Initial);

// Armours everything readable from the stream's front (the stream is consumed).
std::string armourMessage(MemoryStream& message);

// The first armoured message in text, decoded and checked against its checksum line; or why not, in
// English: "no PGP message in the text", cut off, not radix-64, or a checksum that does not match.
Result<std::vector<uint8_t>> dearmourMessage(std::string_view text);

} // namespace kax
