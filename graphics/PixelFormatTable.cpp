// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PixelFormatTable.h"

namespace kax {
namespace {

void fillChannel(uint32_t (&entries)[256], uint32_t mask) {
    uint32_t shift = 0;
    if (mask != 0)
        while (((mask >> shift) & 1) == 0) ++shift;
    // Width: from the lowest set bit to the first clear position above the highest one; a field
    // that reaches bit 31 has no such position and counts as empty.
    uint32_t width = 0;
    if (mask != 0) {
        uint32_t p = shift;
        while (p < 32 && (mask >> p) != 0) ++p;
        width = p < 32 ? p - shift : 0;
    }
    for (uint32_t v = 0; v < 256; ++v) entries[v] = (uint32_t((uint64_t(v) << width) >> 8)) << shift;
}

} // namespace

void buildPixelFormatTable(PixelFormatTable& table, uint32_t bitCount, uint32_t redMask, uint32_t greenMask,
                           uint32_t blueMask) {
    fillChannel(table.red, redMask);
    fillChannel(table.green, greenMask);
    fillChannel(table.blue, blueMask);
    table.bitsPerPixel = bitCount;
}

} // namespace kax
