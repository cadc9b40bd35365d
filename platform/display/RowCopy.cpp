// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/RowCopy.h"

#include <cstring>
#include <type_traits>

namespace kax {
namespace {

// Sixteen bytes of pixels in the compiler's vector types.
typedef uint16_t Pixels16 __attribute__((vector_size(16)));
typedef uint32_t Pixels32 __attribute__((vector_size(16)));
template <class Pixel>
using PixelVector = std::conditional_t<sizeof(Pixel) == 2, Pixels16, Pixels32>;

// Pixels of 2 or 4 bytes, one by one: rows shorter than a vector.
template <class Pixel>
void copyKeyedOneByOne(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    for (uint32_t x = 0; x < pixels; ++x) {
        Pixel p;
        std::memcpy(&p, source + sizeof(Pixel) * x, sizeof(Pixel));
        if (p != key) std::memcpy(destination + sizeof(Pixel) * x, &p, sizeof(Pixel));
    }
}

// Where the key matches the destination pixel stays, elsewhere the source pixel goes in: no branch
// per pixel, since mixed groups at shape edges would defeat branch prediction.
template <class Pixel>
inline void blendGroup(uint8_t* destination, const uint8_t* source, Pixel key) {
    using Vector = PixelVector<Pixel>;
    Vector s, d;
    std::memcpy(&s, source, sizeof(Vector));
    std::memcpy(&d, destination, sizeof(Vector));
    const Vector transparent = Vector(s == key);
    d = (transparent & d) | (~transparent & s);
    std::memcpy(destination, &d, sizeof(Vector));
}

// The last group overlaps the one before: blending a pixel twice gives the same result, and every
// row of one width takes the same branches.
template <class Pixel>
void copyKeyedRow(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    constexpr uint32_t Group = sizeof(PixelVector<Pixel>) / sizeof(Pixel);
    if (pixels < Group) return copyKeyedOneByOne(destination, source, pixels, key);
    const uint32_t last = pixels - Group;
    for (uint32_t x = 0; x < last; x += Group)
        blendGroup(destination + sizeof(Pixel) * x, source + sizeof(Pixel) * x, key);
    blendGroup(destination + sizeof(Pixel) * last, source + sizeof(Pixel) * last, key);
}

// Three-byte pixels do not fit vector lanes: find the opaque runs and copy each run whole.
void copyKeyedRow24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    auto isKey = [&](uint32_t x) {
        uint32_t p = 0;
        // A four-byte read is one byte too long only for the row's last pixel.
        if (x + 1 < pixels) {
            std::memcpy(&p, source + 3 * x, 4);
            p &= 0xFFFFFF;
        } else {
            std::memcpy(&p, source + 3 * x, 3);
        }
        return p == key;
    };
    uint32_t x = 0;
    while (x < pixels) {
        while (x < pixels && isKey(x)) ++x;
        const uint32_t start = x;
        while (x < pixels && !isKey(x)) ++x;
        if (x > start) std::memcpy(destination + 3 * start, source + 3 * start, size_t(x - start) * 3);
    }
}

} // namespace

void copyRowsKeyed(const PixelRows& r, uint32_t bytesPerPixel, uint32_t key) {
    for (uint32_t y = 0; y < r.rows; ++y) {
        uint8_t* destination = r.destination + y * r.destinationPitch;
        const uint8_t* source = r.source + y * r.sourcePitch;
        if (bytesPerPixel == 2)
            copyKeyedRow(destination, source, r.pixels, uint16_t(key));
        else if (bytesPerPixel == 3)
            copyKeyedRow24(destination, source, r.pixels, key & 0xFFFFFF);
        else
            copyKeyedRow(destination, source, r.pixels, key);
    }
}

void copyRows(const PixelRows& r, uint32_t bytesPerPixel) {
    for (uint32_t y = 0; y < r.rows; ++y)
        std::memcpy(r.destination + y * r.destinationPitch, r.source + y * r.sourcePitch,
                    size_t(r.pixels) * bytesPerPixel);
}

} // namespace kax
