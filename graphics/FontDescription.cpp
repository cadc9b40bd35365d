// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/FontDescription.h"

#include "storage/Bytes.h"

#include <cstring>

namespace kax {

// Translates between the packed bytes of a bitmap font and its header and glyph records. The
// readers all go through readFontHeader, so null or too short data fails in one place, and they
// test a record against the given size before touching it. The writers make no such test and rely
// on the caller's buffer. Advances and offsets pass through in their stored, biased form, so
// whoever uses them subtracts FontBias.
bool readFontHeader(const uint8_t* data, uint32_t size, FontHeader& out) {
    if (data == nullptr || size < FontHeaderSize) return false;
    out.firstChar = data[8];
    out.lastChar = data[9];
    out.defaultAdvanceX = data[10];
    out.defaultAdvanceY = data[11];
    return true;
}

bool readGlyph(const uint8_t* data, uint32_t size, uint8_t code, Glyph& out) {
    FontHeader header;
    if (!readFontHeader(data, size, header) || code < header.firstChar || code > header.lastChar)
        return false;
    // Records start right after the header: with firstChar 32, code 65 lies at 12 + 33 * 10 = 342
    // and needs a size of at least 352.
    const uint64_t at = FontHeaderSize + uint64_t(code - header.firstChar) * FontGlyphRecordSize;
    if (at + FontGlyphRecordSize > size) return false;
    const uint8_t* p = data + at;
    out.width = p[0];
    out.height = p[1];
    out.offsetX = p[2];
    out.offsetY = p[3];
    out.advanceX = p[4];
    out.advanceY = p[5];
    out.glyphSheetX = readLe16(p + 6);
    out.glyphSheetY = readLe16(p + 8);
    return true;
}

bool fontDescriptionComplete(const uint8_t* data, uint32_t size) {
    FontHeader header;
    if (!readFontHeader(data, size, header)) return false;
    // A reversed range announces no records, so the header alone is complete. Without this return
    // a negative count would wrap to a huge unsigned number and the data would be refused.
    if (header.lastChar < header.firstChar) return true;
    return FontHeaderSize + uint64_t(header.lastChar - header.firstChar + 1) * FontGlyphRecordSize <= size;
}

std::optional<uint8_t> firstGlyphOutside(const uint8_t* data, uint32_t size, uint32_t sheetWidth,
                                         uint32_t sheetHeight) {
    FontHeader header;
    if (!readFontHeader(data, size, header)) return std::nullopt;
    // The counter is wider than a byte because lastChar may be 255; an 8-bit one would wrap to 0
    // and the loop would not end.
    for (uint32_t code = header.firstChar; code <= header.lastChar; ++code) {
        Glyph g;
        // Records cut off by the end of the data are skipped like empty glyphs, so a result of
        // nothing does not prove the data complete; fontDescriptionComplete tests that.
        if (!readGlyph(data, size, uint8_t(code), g) || g.width == 0) continue;
        if (uint32_t(g.glyphSheetX) + g.width > sheetWidth ||
            uint32_t(g.glyphSheetY) + g.height > sheetHeight)
            return uint8_t(code);
    }
    return std::nullopt;
}

void writeFontHeader(uint8_t* header, const FontHeader& font) {
    // Only the bytes before firstChar are cleared; readFontHeader does not look at them. The
    // buffer must hold FontHeaderSize bytes.
    std::memset(header, 0, 8);
    header[8] = font.firstChar;
    header[9] = font.lastChar;
    header[10] = font.defaultAdvanceX;
    header[11] = font.defaultAdvanceY;
}

// The byte order mirrors readGlyph, so the two must change together. The record needs room for
// FontGlyphRecordSize bytes.
void writeGlyph(uint8_t* record, const Glyph& glyph) {
    record[0] = glyph.width;
    record[1] = glyph.height;
    record[2] = glyph.offsetX;
    record[3] = glyph.offsetY;
    record[4] = glyph.advanceX;
    record[5] = glyph.advanceY;
    writeLe16(record + 6, glyph.glyphSheetX);
    writeLe16(record + 8, glyph.glyphSheetY);
}

} // namespace kax
