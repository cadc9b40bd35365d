// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measuring and drawing 8-bit (code page 1252) text with a bitmap font: a picture of an image set
// with a font description. The pen starts at (x, y) with y on the baseline; each glyph is blitted
// with the font picture's colour key.

#include "graphics/FontDescription.h"
#include "graphics/ImageSet.h"
#include "graphics/SpriteDraw.h"
#include "platform/display/Geometry.h"
#include "platform/display/Surface.h"

#include <cstdint>

namespace kax {

// A font description's bytes.
struct FontView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    static FontView of(const ImageSlot& slot) { return {slot.description.data, slot.description.dataSize}; }
};

// The glyph of character code with the pen at (x, y): its placement and the pen advance. advance is
// always set, to the font's default first; false when the character has no glyph or it has no
// width (then the default advance applies).
bool glyphAt(const FontView& font, uint8_t code, int32_t x, int32_t y, FramePlacement& placement,
             Point& advance);
// The x advance of a character: its glyph's whatever the width, else the font's default.
int32_t advanceOf(const FontView& font, uint8_t code);
// The sum of advanceOf over the text up to its first zero byte or maxLength characters.
uint32_t textWidth(const FontView& font, const char* text, uint32_t maxLength);
// Draws the text with its pen starting at (x, y); with a clip rectangle glyphs are cut to it.
void drawText(const ImageSet& set, Surface& destination, uint32_t fontSlot, const char* text,
              uint32_t maxLength, int32_t x, int32_t y, const Rect* clip = nullptr);

} // namespace kax
