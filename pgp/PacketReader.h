// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading PGP 2.x packets and their parts from the front of a byte string: every read checks that
// the bytes are there, so a cut-off or lying length is a false result, never a read past the end.

#include "storage/Bytes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kax {

// Whether a packet may have the old format's indeterminate length (length type 3), which runs to
// the end of the data around it; PGP 2.x writes its compressed data packets so.
enum class PacketLength { Definite, IndeterminateAllowed };

class PacketReader {
public:
    explicit PacketReader(std::span<const uint8_t> bytes) : rest_(bytes) {}

    bool take(size_t count, std::span<const uint8_t>& out) {
        if (count > rest_.size()) return false;
        out = rest_.first(count);
        rest_ = rest_.subspan(count);
        return true;
    }
    bool byte(uint8_t& out) {
        std::span<const uint8_t> b;
        if (!take(1, b)) return false;
        out = b[0];
        return true;
    }
    // A number: its bit count in two bytes, then its bytes. The count must match the first byte's
    // highest bit unless the bytes are encrypted (clear false), so a first byte of zero is refused.
    bool number(std::span<const uint8_t>& value, uint16_t& bits, bool clear = true) {
        std::span<const uint8_t> head;
        if (!take(2, head)) return false;
        bits = readBe16(head.data());
        if (bits == 0 || !take((bits + 7u) / 8, value)) return false;
        return !clear || std::bit_width(value[0]) == (bits - 1u) % 8 + 1;
    }
    // An old-format packet with a one-, two- or four-byte length: its type and body.
    bool packet(uint8_t& type, std::span<const uint8_t>& body,
                PacketLength lengths = PacketLength::Definite) {
        uint8_t tag;
        if (!byte(tag) || (tag & 0xC0) != 0x80) return false;
        type = (tag >> 2) & 15;
        if ((tag & 3) == 3) return lengths == PacketLength::IndeterminateAllowed && take(rest_.size(), body);
        std::span<const uint8_t> length;
        if (!take(size_t(1) << (tag & 3), length)) return false;
        uint64_t size = 0;
        for (uint8_t b : length) size = size << 8 | b;
        return size <= rest_.size() && take(size_t(size), body);
    }
    bool empty() const { return rest_.empty(); }

private:
    std::span<const uint8_t> rest_;
};

} // namespace kax
