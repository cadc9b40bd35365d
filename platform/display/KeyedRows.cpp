#include "platform/display/KeyedRows.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#define KAX_KEYED_ROWS_X86 1
#endif

namespace kax {
namespace {

// The vector loops blend without branching: where the key matches the destination pixel stays,
// elsewhere the source pixel goes in. Mixed groups at shape edges would defeat branch prediction.

void keyed16Tail(uint8_t* destination, const uint8_t* source, uint32_t x, uint32_t pixels, uint16_t key) {
    for (; x < pixels; ++x) {
        uint16_t p;
        std::memcpy(&p, source + 2 * x, 2);
        if (p != key) std::memcpy(destination + 2 * x, &p, 2);
    }
}

void keyed32Tail(uint8_t* destination, const uint8_t* source, uint32_t x, uint32_t pixels, uint32_t key) {
    for (; x < pixels; ++x) {
        uint32_t p;
        std::memcpy(&p, source + 4 * x, 4);
        if (p != key) std::memcpy(destination + 4 * x, &p, 4);
    }
}

#ifdef KAX_KEYED_ROWS_X86
// Blends 16 bytes; keys holds the key in every lane of the pixel size.
template <int PixelBytes>
inline __m128i blend128(__m128i s, __m128i d, __m128i keys) {
    const __m128i transparent = PixelBytes == 2 ? _mm_cmpeq_epi16(s, keys) : _mm_cmpeq_epi32(s, keys);
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
}

template <int PixelBytes>
uint32_t keyedSse2(uint8_t* destination, const uint8_t* source, uint32_t pixels, __m128i keys) {
    constexpr uint32_t Group = 16 / PixelBytes;
    uint32_t x = 0;
    for (; x + Group <= pixels; x += Group) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + PixelBytes * x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + PixelBytes * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + PixelBytes * x),
                         blend128<PixelBytes>(s, d, keys));
    }
    return x;
}

#endif

} // namespace

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key) {
    uint32_t x = 0;
#ifdef KAX_KEYED_ROWS_X86
    x = keyedSse2<2>(destination, source, pixels, _mm_set1_epi16(short(key)));
#endif
    keyed16Tail(destination, source, x, pixels, key);
}

void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    uint32_t x = 0;
#ifdef KAX_KEYED_ROWS_X86
    x = keyedSse2<4>(destination, source, pixels, _mm_set1_epi32(int(key)));
#endif
    keyed32Tail(destination, source, x, pixels, key);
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
