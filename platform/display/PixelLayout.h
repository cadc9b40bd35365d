// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pixel layouts the display offers: 16-bit RGB565, 24-bit and 32-bit with 8-bit channels.
// A pixel is stored little-endian in bitsPerPixel / 8 bytes.

#include <cstdint>

namespace kax {

struct PixelLayout {
    uint32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;

    uint32_t bytesPerPixel() const { return bitsPerPixel / 8; }
};

// The layout of a depth the display supports; false for any other depth.
bool pixelLayoutFor(uint32_t bitsPerPixel, PixelLayout& layout);

} // namespace kax
