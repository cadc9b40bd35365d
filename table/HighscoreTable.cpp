// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/HighscoreTable.h"

#include "resources/StringTable.h"

#include <cstring>

namespace kax {

// Keeps the rows sorted by score and guards each with a checksum. insertScore opens a place by
// shifting lower rows down; then either the row is named and sealed with confirmEntry, or mergeRow
// overwrites it with a finished row. insertScore relies on the ascending order that the defaults
// start with.
void HighscoreTable::resetToDefaults() {
    for (int k = 0; k < HighscoreTableEntries; ++k) {
        HighscoreEntry& row = entries_[size_t(k)];
        row.bytes.fill(0);
        // At most 9 characters, so the default names always keep a terminator.
        std::string_view name = loadString(StringDefaultName);
        row.setName(name.substr(0, HighscoreEntryNameSize - 1));
        row.setScore(50 * (k + 1));
        // Comes last, as the checksum covers the name and score set above.
        row.setChecksum(entryChecksum(row));
    }
}

int HighscoreTable::insertScore(int32_t score) {
    int place = HighscoreTableNoPlace;
    for (int k = 0; k < HighscoreTableEntries; ++k) {
        // Among defaults 50, 100, 150, a new 100 passes the equal entry 1 and stops at 150: the 50
        // drops out, the old 100 moves to entry 0 and the new one takes entry 1.
        if (score < entries_[size_t(k)].score()) break;
        if (k > 0) entries_[size_t(k - 1)] = entries_[size_t(k)];
        place = k;
    }
    if (place != HighscoreTableNoPlace) {
        HighscoreEntry& row = entries_[size_t(place)];
        // The row still holds a copy of the one just shifted down, so its name must go.
        row.setName({});
        row.setScore(score);
    }
    return place;
}

int HighscoreTable::mergeRow(const HighscoreEntry& row) {
    const int place = insertScore(row.score());
    // Also replaces the stale checksum insertScore left, so no confirmEntry is needed.
    if (place != HighscoreTableNoPlace) entries_[size_t(place)] = row;
    return place;
}

// The index must be 0 to 9; a caller has to rule out HighscoreTableNoPlace first.
void HighscoreTable::confirmEntry(int index) {
    HighscoreEntry& row = entries_[size_t(index)];
    row.setChecksum(entryChecksum(row));
}

uint32_t HighscoreTable::entryChecksum(const HighscoreEntry& entry) {
    uint32_t value = 0;
    // Unsigned arithmetic wraps modulo 2^32; the reserved bytes 10 and 11 count too.
    for (size_t i = 0; i < HighscoreEntryChecksumOffset; ++i)
        value = value * HighscoreChecksumMultiplier + entry.bytes[i];
    return value;
}

uint32_t HighscoreTable::bestVerifiedScore() const {
    uint32_t best = 0;
    for (const HighscoreEntry& row : entries_)
        if (row.checksum() == entryChecksum(row) && uint32_t(row.score()) > best)
            best = uint32_t(row.score());
    return best;
}

std::array<uint8_t, HighscoreTableSize> HighscoreTable::rawBytes() const {
    // Needs no initial value: ten copies of 20 bytes fill all 200.
    std::array<uint8_t, HighscoreTableSize> raw;
    for (int k = 0; k < HighscoreTableEntries; ++k)
        std::memcpy(raw.data() + HighscoreEntrySize * size_t(k), entries_[size_t(k)].bytes.data(),
                    HighscoreEntrySize);
    return raw;
}

bool HighscoreTable::setRawBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() != HighscoreTableSize) return false;
    for (int k = 0; k < HighscoreTableEntries; ++k)
        std::memcpy(entries_[size_t(k)].bytes.data(), bytes.data() + HighscoreEntrySize * size_t(k),
                    HighscoreEntrySize);
    return true;
}

} // namespace kax
