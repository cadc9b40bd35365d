#pragma once
// Copying rectangles of pixels row by row, between two surfaces: whole rows, and keyed rows that
// leave out the pixels equal to the colour key. One call copies every row of a rectangle, so a
// blit pays for choosing its loop once. Rows are byte arrays without alignment.
//
// The 16- and 32-bit keyed rows never branch on a pixel. With AVX-512 they store the opaque pixels
// under a mask and never read the destination, which makes them the cheapest way to copy any keyed
// blit; with AVX2 (or SSE2, which every x86-64 processor has) they blend whole vectors with the
// destination, which pays only for narrow blits such as figures and glyphs. The results are the
// same bit for bit.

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

// Whether keyed rows are stored under a mask (see above), so that wide keyed blits are best copied
// by rows too.
bool keyedRowsMasked();

// The vector widths the rows can be copied with. The widest the processor has is chosen at start;
// tests choose each in turn.
enum class RowVectors { Sse2, Avx2, Avx512 };
bool rowVectorsAvailable(RowVectors vectors);
RowVectors widestRowVectors();
// False, and nothing changed, when the processor lacks them.
bool useRowVectors(RowVectors vectors);

} // namespace kax
