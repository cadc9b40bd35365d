// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sprite sheet description: an 8-byte header, then one 12-byte little-endian record per frame
// giving the frame's edges around its hot spot and its place in the sheet picture. The file does not
// store the number of frames; it follows from its size. Parsers take bytes and return records, so
// tools can read a description without a display.

#include <cstdint>

namespace kax {

struct SpriteFrame {
    int16_t left = 0;  // hot spot to left edge
    int16_t right = 0; // hot spot to right edge (exclusive)
    int16_t up = 0;    // hot spot to top edge
    int16_t down = 0;  // hot spot to bottom edge (exclusive)
    uint16_t sheetX = 0;
    uint16_t sheetY = 0;

    int32_t width() const { return int32_t(left) + right; }
    int32_t height() const { return int32_t(up) + down; }
};

constexpr uint32_t SpriteSheetHeaderSize = 8;
constexpr uint32_t SpriteFrameRecordSize = 12;

// Frames whose records lie completely inside a description of size bytes.
uint32_t spriteFrameCount(uint32_t size);
// Frame number frame; false, and nothing read, when its record lies beyond the end of the data.
bool readSpriteFrame(const uint8_t* data, uint32_t size, uint32_t frame, SpriteFrame& out);
// The first frame whose rectangle does not lie inside a sheet picture of sheetWidth x sheetHeight
// (or whose edges make it of negative size); spriteFrameCount(size) when every frame fits.
uint32_t firstSpriteFrameOutside(const uint8_t* data, uint32_t size, uint32_t sheetWidth,
                                 uint32_t sheetHeight);
// The record bytes of a frame (for tools that write descriptions).
void writeSpriteFrame(uint8_t* record, const SpriteFrame& frame);

} // namespace kax
