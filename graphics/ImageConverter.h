// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a decoded indexed (or grey) picture into surface pixels of the display's layout, finds a
// colour key for its transparent palette entries and builds its one-bit opacity mask.

#include "graphics/PixelFormatTable.h"
#include "graphics/PngReader.h"

#include <cstdint>

namespace kax {

// Bytes per mask row: one bit per pixel, rounded up to a multiple of 8 bytes so the mask can be
// read in aligned words.
constexpr uint32_t maskPitchFor(uint32_t width) {
    return ((width + 7) / 8 + 7) & ~7u;
}

// Reads every row of an open reader and writes the first limitWidth x limitHeight pixels at pixels
// (pitch bytes per row) through the table's depth. On entry key holds the alpha threshold: entries
// with alpha at or below it are transparent. When the palette has transparency, hasKey is true and
// key holds the colour key, the smallest pixel value no opaque entry produces, which every
// transparent entry is written as. With maskBits, each row of the mask is rewritten with 1 for the
// opaque pixels. Fails when the picture holds no indexes (true colour, 16 bits) or turns out
// damaged on the way.
Result<> convertIndexedImage(PngReader& reader, uint8_t* pixels, int32_t pitch, uint32_t limitWidth,
                             uint32_t limitHeight, const PixelFormatTable& format, uint32_t& key,
                             bool& hasKey, uint8_t* maskBits, uint32_t maskPitch);

} // namespace kax
