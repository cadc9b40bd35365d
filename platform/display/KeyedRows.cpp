#include "platform/display/KeyedRows.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kax {
namespace {

// Pixels of 2 or 4 bytes: the vector loop blends without branching (where the key matches the
// destination pixel stays, elsewhere the source pixel goes in), because mixed groups at shape
// edges would defeat branch prediction; the last few pixels go one by one.
template <int PixelBytes, class Pixel>
void copyKeyed(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    uint32_t x = 0;
#ifdef __SSE2__
    constexpr uint32_t Group = 16 / PixelBytes;
    const __m128i keys = PixelBytes == 2 ? _mm_set1_epi16(short(key)) : _mm_set1_epi32(int(key));
    for (; x + Group <= pixels; x += Group) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + PixelBytes * x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + PixelBytes * x));
        const __m128i transparent = PixelBytes == 2 ? _mm_cmpeq_epi16(s, keys) : _mm_cmpeq_epi32(s, keys);
        const __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + PixelBytes * x), out);
    }
#endif
    for (; x < pixels; ++x) {
        Pixel p;
        std::memcpy(&p, source + PixelBytes * x, PixelBytes);
        if (p != key) std::memcpy(destination + PixelBytes * x, &p, PixelBytes);
    }
}

} // namespace

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key) {
    copyKeyed<2>(destination, source, pixels, key);
}

void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    copyKeyed<4>(destination, source, pixels, key);
}

// Three-byte pixels do not fit vector lanes: find the opaque runs and copy each run whole.
void copyRowKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    key &= 0xFFFFFF;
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

} // namespace kax
