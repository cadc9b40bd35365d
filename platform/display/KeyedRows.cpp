#include "platform/display/KeyedRows.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kax {

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key) {
    uint32_t x = 0;
#ifdef __SSE2__
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    for (; x + 8 <= pixels; x += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 2 * x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + 2 * x));
        __m128i transparent = _mm_cmpeq_epi16(s, keys);
        __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * x), out);
    }
#endif
    for (; x < pixels; ++x) {
        uint16_t p;
        std::memcpy(&p, source + 2 * x, 2);
        if (p != key) std::memcpy(destination + 2 * x, &p, 2);
    }
}

void copyRowKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    const uint8_t k0 = uint8_t(key), k1 = uint8_t(key >> 8), k2 = uint8_t(key >> 16);
    for (uint32_t x = 0; x < pixels; ++x) {
        const uint8_t* s = source + 3 * x;
        if (s[0] == k0 && s[1] == k1 && s[2] == k2) continue;
        uint8_t* d = destination + 3 * x;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    uint32_t x = 0;
#ifdef __SSE2__
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    for (; x + 4 <= pixels; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination + 4 * x));
        __m128i transparent = _mm_cmpeq_epi32(s, keys);
        __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 4 * x), out);
    }
#endif
    for (; x < pixels; ++x) {
        uint32_t p;
        std::memcpy(&p, source + 4 * x, 4);
        if (p != key) std::memcpy(destination + 4 * x, &p, 4);
    }
}

} // namespace kax
