// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the highscore table exactly as it is stored: a 10-byte name, 2 reserved bytes, the
// signed score and a guard checksum over the first 16 bytes, both 32-bit little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kax {

constexpr size_t HighscoreEntrySize = 20;
constexpr size_t HighscoreEntryNameSize = 10;
constexpr size_t HighscoreEntryScoreOffset = 12;
constexpr size_t HighscoreEntryChecksumOffset = 16;

struct HighscoreEntry {
    std::array<uint8_t, HighscoreEntrySize> bytes{};

    // The name up to its terminator, or all 10 bytes when it has none.
    std::string name() const;
    // Stores at most 10 bytes of the name; the rest of the field becomes zero.
    void setName(std::string_view name);
    int32_t score() const;
    void setScore(int32_t score);
    uint32_t checksum() const;
    void setChecksum(uint32_t checksum);
};

static_assert(sizeof(HighscoreEntry) == HighscoreEntrySize, "the entry is a stored record");

} // namespace kax
