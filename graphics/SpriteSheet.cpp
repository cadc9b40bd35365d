// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/SpriteSheet.h"

#include "storage/Bytes.h"

#include <cstddef>

namespace kax {

// Converts between sprite frames and the records of a sheet description. The frame count comes
// from the byte size alone, and both the reader and the bounds check rely on it to stay within the
// data. The writer fills one record and leaves its position to the caller.
uint32_t spriteFrameCount(uint32_t size) {
    // The guard keeps the unsigned subtraction from wrapping. 35 bytes hold (35 - 8) / 12 = 2
    // frames; the 3 bytes left over are ignored.
    return size < SpriteSheetHeaderSize ? 0 : (size - SpriteSheetHeaderSize) / SpriteFrameRecordSize;
}

bool readSpriteFrame(const uint8_t* data, uint32_t size, uint32_t frame, SpriteFrame& out) {
    if (data == nullptr || frame >= spriteFrameCount(size)) return false;
    const uint8_t* p = data + SpriteSheetHeaderSize + size_t(frame) * SpriteFrameRecordSize;
    // The cast restores the sign: 0xFFFE becomes -2, an edge on the other side of the hot spot.
    out.left = int16_t(readLe16(p));
    out.right = int16_t(readLe16(p + 2));
    out.up = int16_t(readLe16(p + 4));
    out.down = int16_t(readLe16(p + 6));
    out.sheetX = readLe16(p + 8);
    out.sheetY = readLe16(p + 10);
    return true;
}

uint32_t firstSpriteFrameOutside(const uint8_t* data, uint32_t size, uint32_t sheetWidth,
                                 uint32_t sheetHeight) {
    const uint32_t count = spriteFrameCount(size);
    for (uint32_t f = 0; f < count; ++f) {
        SpriteFrame frame;
        readSpriteFrame(data, size, f, frame);
        if (frame.width() < 0 || frame.height() < 0 || int64_t(frame.sheetX) + frame.width() > sheetWidth ||
            int64_t(frame.sheetY) + frame.height() > sheetHeight)
            return f;
    }
    return count;
}

void writeSpriteFrame(uint8_t* record, const SpriteFrame& frame) {
    writeLe16(record, uint16_t(frame.left));
    writeLe16(record + 2, uint16_t(frame.right));
    writeLe16(record + 4, uint16_t(frame.up));
    writeLe16(record + 6, uint16_t(frame.down));
    writeLe16(record + 8, frame.sheetX);
    writeLe16(record + 10, frame.sheetY);
}

} // namespace kax
