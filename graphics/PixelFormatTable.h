// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns 8-bit red, green and blue intensities into pixel bits of the back buffer's layout: the
// pixel for (r, g, b) is red[r] | green[g] | blue[b].

#include <cstdint>

namespace kax {

struct PixelFormatTable {
    uint32_t red[256] = {};
    uint32_t green[256] = {};
    uint32_t blue[256] = {};
    uint32_t bitsPerPixel = 0;

    uint32_t pixel(uint8_t r, uint8_t g, uint8_t b) const { return red[r] | green[g] | blue[b]; }
};

// Fills the table for a layout given by its bit count and channel masks. Each channel keeps the top
// bits of the intensity that fit its field: 255 gives the full field, 0 gives 0.
void buildPixelFormatTable(PixelFormatTable& table, uint32_t bitCount, uint32_t redMask, uint32_t greenMask,
                           uint32_t blueMask);

} // namespace kax
