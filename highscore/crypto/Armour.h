#pragma once
// The ASCII armour of a PGP message: radix-64 lines of 64 characters, the CRC-24 checksum line
// (RFC 4880 section 6.1) and the begin and end lines. Lines end with a line feed only.

#include "highscore/crypto/MemoryStream.h"

#include <cstdint>
#include <span>
#include <string>

namespace kax {

constexpr uint32_t Crc24Initial = 0xB704CE;

// The CRC-24 of bytes, continued from crc (generator 0x864CFB, no final XOR).
uint32_t crc24(std::span<const uint8_t> bytes, uint32_t crc = Crc24Initial);

// Armours everything readable from the stream's front (the stream is consumed).
std::string armourMessage(MemoryStream& message);

} // namespace kax
