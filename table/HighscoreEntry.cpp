// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/HighscoreEntry.h"

#include "storage/Bytes.h"

#include <algorithm>
#include <cstring>

namespace kax {

// Reads and writes a stored row's fields directly in its bytes, with nothing cached, so a getter
// sees the latest change and a setter touches only its own field. After setName or setScore the
// checksum is stale until setChecksum stores a new one.
std::string HighscoreEntry::name() const {
    auto end = std::find(bytes.begin(), bytes.begin() + HighscoreEntryNameSize, uint8_t(0));
    return std::string(bytes.begin(), end);
}

void HighscoreEntry::setName(std::string_view name) {
    std::memset(bytes.data(), 0, HighscoreEntryNameSize);
    // An empty view may carry a null pointer, which memcpy must not get.
    if (!name.empty()) std::memcpy(bytes.data(), name.data(), std::min(name.size(), HighscoreEntryNameSize));
}

int32_t HighscoreEntry::score() const {
    return int32_t(readLe32(bytes.data() + HighscoreEntryScoreOffset));
}

void HighscoreEntry::setScore(int32_t score) {
    writeLe32(bytes.data() + HighscoreEntryScoreOffset, uint32_t(score));
}

uint32_t HighscoreEntry::checksum() const {
    return readLe32(bytes.data() + HighscoreEntryChecksumOffset);
}

void HighscoreEntry::setChecksum(uint32_t checksum) {
    writeLe32(bytes.data() + HighscoreEntryChecksumOffset, checksum);
}

} // namespace kax
