// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/MaskTest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kax {
namespace {

// Decides whether a point or a whole footprint touches opaque pixels of a placed frame. Rectangles
// are tested first; what passes is turned into sheet coordinates, a row pointer from maskRow and
// then bits. Points end in a single bit test, while areas go through masksOverlap, which takes
// each row in runs of 32 columns cut out by rowBits. The byte swap here makes bit k of a word
// pixel k on big-endian hosts too.
uint64_t loadWord(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// 64 mask bits of a row from bit position start on, least significant first; bits outside the row
// are 0. Mask rows are whole 64-bit words, so two aligned loads give any 64 bits.
uint64_t rowBits(const uint8_t* row, uint32_t pitch, int64_t start) {
    // A negative start, or a pitch that is no multiple of 8, goes to the loop below, which checks
    // each bit position by itself.
    if (pitch % 8 == 0 && start >= 0) {
        const int64_t words = pitch / 8;
        const int64_t index = start >> 6;
        const uint32_t shift = uint32_t(start & 63);
        const uint64_t low = index < words ? loadWord(row + 8 * index) : 0;
        // A shift by 64 is undefined in C++, so an aligned start must return here. Start 70 gives
        // index 1 and shift 6: the upper 58 bits of word 1 are joined by the lowest 6 of word 2.
        if (shift == 0) return low;
        const uint64_t high = index + 1 < words ? loadWord(row + 8 * (index + 1)) : 0;
        return low >> shift | high << (64 - shift);
    }
    uint64_t bits = 0;
    for (int64_t k = 0; k < 64; ++k) {
        const int64_t at = start + k;
        if (at >= 0 && at < int64_t(pitch) * 8 && ((row[at >> 3] >> (at & 7)) & 1)) bits |= uint64_t(1) << k;
    }
    return bits;
}

const uint8_t* maskRow(const MaskView& mask, int64_t y) {
    if (mask.bits == nullptr || y < 0 || y >= int64_t(mask.rows)) return nullptr;
    return mask.bits + size_t(y) * mask.pitch;
}

} // namespace

bool maskBitAt(const MaskView& mask, int32_t x, int32_t y) {
    const uint8_t* row = maskRow(mask, y);
    if (row == nullptr || x < 0 || uint32_t(x) / 8 >= mask.pitch) return false;
    return (row[x / 8] >> (x % 8)) & 1;
}

bool maskBitAt(const ImageSlot& slot, int32_t x, int32_t y) {
    return maskBitAt(MaskView::of(slot), x, y);
}

bool masksOverlap(const MaskView& a, Point aStart, const MaskView& b, Point bStart, int32_t width,
                  int32_t height) {
    for (int32_t j = 0; j < height; ++j) {
        const uint8_t* rowA = maskRow(a, int64_t(aStart.y) + j);
        const uint8_t* rowB = maskRow(b, int64_t(bStart.y) + j);
        if (rowA == nullptr || rowB == nullptr) continue;
        for (int32_t i = 0; i < width; i += 32) {
            uint32_t both =
                rowBits(rowA, a.pitch, int64_t(aStart.x) + i) & rowBits(rowB, b.pitch, int64_t(bStart.x) + i);
            const int32_t left = width - i;
            // The last run may be narrower than 32: width 40 leaves 8 columns at i = 32, and the
            // mask 0xFF drops the pixels beyond them.
            if (left < 32) both &= (1u << left) - 1;
            if (both != 0) return true;
        }
    }
    return false;
}

bool pointHitsFrame(const ImageSlot& slot, const FramePlacement& frame, int32_t x, int32_t y) {
    const Rect& r = frame.rect;
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
    return maskBitAt(slot, frame.sheet.x + x - r.left, frame.sheet.y + y - r.top);
}

bool footprintHitsFrame(const ImageSlot& footprintSlot, const FramePlacement& footprint,
                        const ImageSlot& frameSlot, const FramePlacement& frame) {
    const Rect& f = footprint.rect;
    const Rect& r = frame.rect;
    if (!(f.left < r.right && f.right > r.left && f.top < r.bottom && f.bottom > r.top)) return false;
    // Both starts name the same screen pixel, each in its own sheet. A footprint over columns 10
    // to 30 with sheet.x 5 and a frame over 20 to 50 with sheet.x 64 share 20 to 30: width 10,
    // starts 15 and 64.
    const int32_t left = std::max(f.left, r.left);
    const int32_t top = std::max(f.top, r.top);
    const int32_t width = std::min(f.right, r.right) - left;
    const int32_t height = std::min(f.bottom, r.bottom) - top;
    const Point footprintStart{footprint.sheet.x + left - f.left, footprint.sheet.y + top - f.top};
    const Point frameStart{frame.sheet.x + left - r.left, frame.sheet.y + top - r.top};
    return masksOverlap(MaskView::of(footprintSlot), footprintStart, MaskView::of(frameSlot), frameStart,
                        width, height);
}

} // namespace kax
