// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten best scores in ascending order (entry 0 the lowest, shown as place 10), as a run keeps
// them; TableStore (table/TableStore.h) stores them raw in the settings value "HiScore".

#include "table/HighscoreEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kax {

constexpr int HighscoreTableEntries = 10;
constexpr size_t HighscoreTableSize = HighscoreTableEntries * HighscoreEntrySize;
// What insertScore returns for a score below every entry.
constexpr int HighscoreTableNoPlace = -1;
// The guard checksum's multiplier; changing it makes every stored table fail verification.
constexpr uint32_t HighscoreChecksumMultiplier = 0x2F0B3A65;

class HighscoreTable {
public:
    HighscoreTable() { resetToDefaults(); }

    // Ten entries named with string 45072, scoring 50 to 500, each with its checksum.
    void resetToDefaults();

    // Places a finished game's score above every entry it equals or beats; the lowest entry drops
    // out. The placed entry gets an empty name and keeps its old checksum bytes until
    // confirmEntry. Returns the entry index, or HighscoreTableNoPlace when the score is below
    // entry 0.
    int insertScore(int32_t score);

    // Places a whole row (another table's) by its score as insertScore places a score, keeping its
    // name and checksum. Rows carry no time, so one equal byte for byte to a held row is another
    // game's all the same and is placed too. Returns the entry index, or HighscoreTableNoPlace.
    int mergeRow(const HighscoreEntry& row);

    // Seals an entry after its name was set: recomputes its checksum.
    void confirmEntry(int index);

    // The guard checksum of bytes 0 to 15.
    static uint32_t entryChecksum(const HighscoreEntry& entry);

    // The highest score, compared as unsigned, among entries whose checksum verifies; 0 when none does.
    uint32_t bestVerifiedScore() const;

    const HighscoreEntry& entry(int index) const { return entries_[size_t(index)]; }
    HighscoreEntry& entry(int index) { return entries_[size_t(index)]; }

    // The stored form: the ten entries byte for byte, entry 0 first.
    std::array<uint8_t, HighscoreTableSize> rawBytes() const;
    // Replaces the table with a stored value; only a value of exactly 200 bytes does, anything
    // else leaves the table as it is and returns false. Checksums are not examined.
    bool setRawBytes(std::span<const uint8_t> bytes);

private:
    std::array<HighscoreEntry, HighscoreTableEntries> entries_;
};

static_assert(sizeof(std::array<HighscoreEntry, HighscoreTableEntries>) == HighscoreTableSize);

} // namespace kax
