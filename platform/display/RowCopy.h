// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying rectangles of pixels row by row, between two surfaces: whole rows, and keyed rows that
// leave out the pixels equal to the colour key. One call copies every row of a rectangle. Rows are
// byte arrays without alignment.
//
// The 16- and 32-bit keyed rows blend 16-byte vectors with the destination and never branch on a
// pixel, which pays for narrow blits such as figures and glyphs; the compiler's vector types make
// that SSE2 on x86-64, NEON on ARM and plain integer code elsewhere.

#include <cstddef>
#include <cstdint>

namespace kax {

// Rows of the same width in two surfaces: where the first row of each begins, and how far the next
// one lies (negative to go upwards).
struct PixelRows {
    uint8_t* destination;
    ptrdiff_t destinationPitch;
    const uint8_t* source;
    ptrdiff_t sourcePitch;
    uint32_t pixels;
    uint32_t rows;
};

// Copies the rows whole; source and destination must not overlap.
void copyRows(const PixelRows& rows, uint32_t bytesPerPixel);
// Copies the rows except the pixels equal to key (pixels of 2, 3 or 4 bytes).
void copyRowsKeyed(const PixelRows& rows, uint32_t bytesPerPixel, uint32_t key);

} // namespace kax
