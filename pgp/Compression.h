// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ZIP method of a PGP 2.x compressed data packet: raw deflate (RFC 1951) through zlib, written
// with the 13-bit window PGP 2.x used, read with any window and never past a bound.

#include "platform/system/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kax {

// The deflated bytes; nothing when zlib runs out of memory.
std::optional<std::vector<uint8_t>> deflateRaw(std::span<const uint8_t> bytes);

// The inflated bytes, at most maxBytes of them; the deflate stream must end with the input. The
// reasons: "is damaged", "is cut short", "unpacks to more than N bytes", ...
Result<std::vector<uint8_t>> inflateRaw(std::span<const uint8_t> deflated, size_t maxBytes);

} // namespace kax
