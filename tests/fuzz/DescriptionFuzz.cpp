// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a sprite sheet description and as a font description, read
// record by record and checked against a sheet picture whose size the first bytes pick.

#include "graphics/FontDescription.h"
#include "graphics/SpriteSheet.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    const auto length = uint32_t(size);
    const uint32_t sheetWidth = size >= 2 ? data[0] | data[1] << 8 : 0;
    const uint32_t sheetHeight = size >= 4 ? data[2] | data[3] << 8 : 0;

    const uint32_t frames = kax::spriteFrameCount(length);
    if (frames > 0 && kax::SpriteSheetHeaderSize + uint64_t(frames) * kax::SpriteFrameRecordSize > length)
        std::abort();
    for (uint32_t f = 0; f <= frames; ++f) {
        kax::SpriteFrame frame;
        if (kax::readSpriteFrame(data, length, f, frame) != (f < frames)) std::abort();
    }
    const uint32_t outside = kax::firstSpriteFrameOutside(data, length, sheetWidth, sheetHeight);
    if (outside < frames) {
        kax::SpriteFrame frame;
        kax::readSpriteFrame(data, length, outside, frame);
        if (frame.width() >= 0 && frame.height() >= 0 &&
            frame.sheetX + frame.width() <= int32_t(sheetWidth) &&
            frame.sheetY + frame.height() <= int32_t(sheetHeight))
            std::abort();
    }

    kax::FontHeader header;
    if (!kax::readFontHeader(data, length, header)) return 0;
    const bool complete = kax::fontDescriptionComplete(data, length);
    for (uint32_t code = 0; code < 256; ++code) {
        kax::Glyph glyph;
        const bool read = kax::readGlyph(data, length, uint8_t(code), glyph);
        if (complete && read != (code >= header.firstChar && code <= header.lastChar)) std::abort();
    }
    kax::firstGlyphOutside(data, length, sheetWidth, sheetHeight);
    return 0;
}
