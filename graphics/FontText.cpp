// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/FontText.h"

namespace kax {

// Turns character codes into placed glyph rectangles and pen steps, and walks a text with them to
// measure or draw it. Drawing takes both placement and step from glyphAt, while measuring sums
// advanceOf and needs no pen position. Both read the font description afresh for each character,
// so no state is kept between calls.
bool glyphAt(const FontView& font, uint8_t code, int32_t x, int32_t y, FramePlacement& placement,
             Point& advance) {
    FontHeader header;
    if (!readFontHeader(font.data, font.size, header)) {
        advance = {};
        return false;
    }
    // Set before the glyph is looked up, so that a character without a drawable glyph still moves
    // the pen.
    advance = {int32_t(header.defaultAdvanceX) - FontBias, int32_t(header.defaultAdvanceY) - FontBias};
    Glyph glyph;
    if (!readGlyph(font.data, font.size, code, glyph) || glyph.width == 0) return false;
    Rect& r = placement.rect;
    // With the pen at (100, 50), stored offsets 129 and 127 give left 102 and bottom 50; a height
    // of 10 then puts the top at 40.
    r.left = x + glyph.offsetX - FontBias;
    r.bottom = y + glyph.offsetY - FontBias;
    r.right = r.left + glyph.width;
    r.top = r.bottom - glyph.height;
    placement.sheet = {glyph.glyphSheetX, glyph.glyphSheetY};
    advance = {int32_t(glyph.advanceX) - FontBias, int32_t(glyph.advanceY) - FontBias};
    return true;
}

int32_t advanceOf(const FontView& font, uint8_t code) {
    Glyph glyph;
    // A glyph of zero width still gives its own advance here, whereas glyphAt reports the font's
    // default for it.
    if (readGlyph(font.data, font.size, code, glyph)) return int32_t(glyph.advanceX) - FontBias;
    FontHeader header;
    return readFontHeader(font.data, font.size, header) ? int32_t(header.defaultAdvanceX) - FontBias : 0;
}

uint32_t textWidth(const FontView& font, const char* text, uint32_t maxLength) {
    // A negative advance wraps when made unsigned, but the sum comes out right as long as the
    // total is not negative: 10 and then -2 give 8.
    uint32_t width = 0;
    for (uint32_t i = 0; i < maxLength && text[i] != '\0'; ++i)
        width += uint32_t(advanceOf(font, uint8_t(text[i])));
    return width;
}

void drawText(const ImageSet& set, Surface& destination, uint32_t fontSlot, const char* text,
              uint32_t maxLength, int32_t x, int32_t y, const Rect* clip) {
    const ImageSlot* slot = set.find(fontSlot);
    if (slot == nullptr || text == nullptr) return;
    const FontView font = FontView::of(*slot);
    for (uint32_t i = 0; i < maxLength && text[i] != '\0'; ++i) {
        FramePlacement glyph;
        Point advance;
        // glyphAt comes first because it must set the advance even when there is no surface to
        // draw from. The cast to uint8_t maps characters above 127 to codes 128 to 255 where char
        // is signed.
        if (glyphAt(font, uint8_t(text[i]), x, y, glyph, advance) && slot->surface != nullptr &&
            (clip == nullptr || clipToRect(glyph, *clip)))
            blitFrame(destination, glyph, *slot->surface, true);
        // The pen moves whether or not the glyph was drawn, so clipped or missing characters keep
        // their space.
        x += advance.x;
        y += advance.y;
    }
}

} // namespace kax
