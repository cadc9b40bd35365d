// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bitmap font description: an 8-byte header, the first and last character described, the
// default pen advance, then one 10-byte glyph record per character from first to last. Signed values
// are stored with a bias of 127 (stored byte - 127 = value). Parsers take bytes and return records.

#include <cstdint>
#include <optional>

namespace kax {

constexpr int32_t FontBias = 127;
constexpr uint32_t FontHeaderSize = 12;
constexpr uint32_t FontGlyphRecordSize = 10;

struct FontHeader {
    uint8_t firstChar = 0;
    uint8_t lastChar = 0;
    uint8_t defaultAdvanceX = FontBias; // biased
    uint8_t defaultAdvanceY = FontBias; // biased
};

struct Glyph {
    uint8_t width = 0; // 0: nothing to draw
    uint8_t height = 0;
    uint8_t offsetX = FontBias;  // biased: left edge from the pen x
    uint8_t offsetY = FontBias;  // biased: bottom edge (exclusive) from the baseline
    uint8_t advanceX = FontBias; // biased
    uint8_t advanceY = FontBias; // biased
    uint16_t glyphSheetX = 0;
    uint16_t glyphSheetY = 0;
};

// The header; false when the data is shorter than it.
bool readFontHeader(const uint8_t* data, uint32_t size, FontHeader& out);
// The glyph record of character code; false when the code lies outside first..last or its record
// lies beyond the end of the data.
bool readGlyph(const uint8_t* data, uint32_t size, uint8_t code, Glyph& out);
// Whether the data holds its header and every record it announces.
bool fontDescriptionComplete(const uint8_t* data, uint32_t size);

// The first character whose glyph does not lie inside a sheet picture of sheetWidth x sheetHeight;
// nothing when every glyph fits.
std::optional<uint8_t> firstGlyphOutside(const uint8_t* data, uint32_t size, uint32_t sheetWidth,
                                         uint32_t sheetHeight);

void writeFontHeader(uint8_t* header, const FontHeader& font);
void writeGlyph(uint8_t* record, const Glyph& glyph);

} // namespace kax
