// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixel-exact hit tests on one-bit masks: pixel x of row y is bit (x mod 8) of byte x / 8 of the
// row, 1 for opaque. Rows are compared many pixels at a time, never pixel by pixel, and never by
// reading a surface. Bits outside a mask read as 0.

#include "graphics/ImageSet.h"
#include "graphics/SpriteDraw.h"

#include <cstdint>

namespace kax {

struct MaskView {
    const uint8_t* bits = nullptr;
    uint32_t pitch = 0; // bytes per row
    uint32_t rows = 0;

    static MaskView of(const ImageSlot& slot) { return {slot.maskBits.get(), slot.maskPitch, slot.maskRows}; }
};

// The mask bit of sheet pixel (x, y); false outside the mask or for a slot without one.
bool maskBitAt(const MaskView& mask, int32_t x, int32_t y);
bool maskBitAt(const ImageSlot& slot, int32_t x, int32_t y);

// True when some (i, j) with 0 <= i < width, 0 <= j < height has both a(aX + i, aY + j) and
// b(bX + i, bY + j) set.
bool masksOverlap(const MaskView& a, Point aStart, const MaskView& b, Point bStart, int32_t width,
                  int32_t height);

// A point hits a placed frame when it lies in the rectangle (right and bottom edges excluded) and
// the frame's mask bit under it is set.
bool pointHitsFrame(const ImageSlot& slot, const FramePlacement& frame, int32_t x, int32_t y);

// Whether a footprint (the area shot) and a frame share an opaque pixel where their rectangles meet.
bool footprintHitsFrame(const ImageSlot& footprintSlot, const FramePlacement& footprint,
                        const ImageSlot& frameSlot, const FramePlacement& frame);

} // namespace kax
