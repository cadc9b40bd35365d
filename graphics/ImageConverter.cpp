// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ImageConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kax {
namespace {

// Converts a picture by table lookup: the palette becomes 256 surface pixel values and opacity
// flags, then each row byte picks its pixel, stored low byte first, and its mask bit. The key must
// be settled before the first row is read, because transparent entries are rewritten to it in the
// table. Depths other than 16, 24 and 32 store nothing.
void writePixel(uint8_t* at, uint32_t colour, uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 16:
        at[0] = uint8_t(colour);
        at[1] = uint8_t(colour >> 8);
        break;
    case 24:
        at[0] = uint8_t(colour);
        at[1] = uint8_t(colour >> 8);
        at[2] = uint8_t(colour >> 16);
        break;
    case 32:
        at[0] = uint8_t(colour);
        at[1] = uint8_t(colour >> 8);
        at[2] = uint8_t(colour >> 16);
        at[3] = uint8_t(colour >> 24);
        break;
    default:
        break;
    }
}

} // namespace

Result<> convertIndexedImage(PngReader& reader, uint8_t* pixels, int32_t pitch, uint32_t limitWidth,
                             uint32_t limitHeight, const PixelFormatTable& format, uint32_t& key,
                             bool& hasKey, uint8_t* maskBits, uint32_t maskPitch) {
    hasKey = false;
    if (Result<> indexed = reader.checkIndexed(); !indexed) return indexed; // true colour holds no indexes
    PaletteEntry palette[256];
    uint32_t count = 256;
    bool transparent = false;
    reader.readPalette(palette, count, transparent);

    const uint32_t threshold = key;
    // Entries from count up stay 0 and not opaque, so a row byte past the palette's end still
    // reads defined values.
    uint32_t colour[256] = {};
    bool opaque[256] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const PaletteEntry& e = palette[i];
        // Colours are scaled by alpha: red 200 at alpha 128 gives 25600 >> 8 = 100. The largest
        // index is 65025 >> 8 = 254.
        colour[i] = format.red[(e.red * e.alpha) >> 8] | format.green[(e.green * e.alpha) >> 8] |
                    format.blue[(e.blue * e.alpha) >> 8];
        opaque[i] = e.alpha > threshold;
    }
    hasKey = false;
    if (transparent) {
        uint32_t k = 0;
        // Each hit restarts the scan with the next k: opaque pixels 0, 1 and 5 give key 2. At most
        // 256 values are taken, so the search ends by 256.
        for (bool taken = true; taken;) {
            taken = false;
            for (uint32_t i = 0; i < count && !taken; ++i) taken = opaque[i] && colour[i] == k;
            if (taken) ++k;
        }
        for (uint32_t i = 0; i < count; ++i)
            if (!opaque[i]) colour[i] = k;
        hasKey = true;
        key = k;
    }

    const uint32_t w = std::min(reader.width, limitWidth);
    const uint32_t h = std::min(reader.height, limitHeight);
    const uint32_t bytesPerPixel = format.bitsPerPixel / 8;

    std::vector<uint8_t> row(reader.rowBytes() + 1);
    while (reader.rowsLeft()) {
        if (Result<> read = reader.readRow(row.data()); !read) return read;
        const uint32_t r = reader.rowsRead - 1;
        // Rows below the limit are still decoded, so damage there fails the conversion too.
        if (r >= h) continue;
        uint8_t* out = pixels + size_t(r) * size_t(pitch);
        for (uint32_t x = 0; x < w; ++x)
            writePixel(out + size_t(x) * bytesPerPixel, colour[row[x]], format.bitsPerPixel);
        if (maskBits != nullptr) {
            uint8_t* maskRow = maskBits + size_t(r) * maskPitch;
            std::memset(maskRow, 0, maskPitch);
            // Pixel 10 sets bit 2 of byte 1.
            for (uint32_t x = 0; x < w; ++x)
                if (opaque[row[x]]) maskRow[x / 8] |= uint8_t(1u << (x % 8));
        }
    }
    return {};
}

} // namespace kax
