/*
 * Copies pixel rows while leaving the destination as it was wherever the source equals the key.
 * The 16- and 32-bit entry points call through a pair of function pointers that is filled on first
 * use with the widest blend the processor offers and can be replaced later by
 * useKeyedRowVectors(). Rows too short for one vector drop to the next narrower copier, from 32
 * bytes to 16 and then to single pixels. The 24-bit entry point bypasses the pointers and copies
 * runs.
 */
#include "platform/display/KeyedRows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KAX_KEYED_ROWS_X86 1
#endif

namespace kax {
namespace {

// Pixels of 2 or 4 bytes, one by one: rows shorter than a vector.
template <int PixelBytes, class Pixel>
void copyKeyedScalar(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    // Goes through memcpy because the rows have no alignment guarantee.
    for (uint32_t x = 0; x < pixels; ++x) {
        Pixel p;
        std::memcpy(&p, source + PixelBytes * x, PixelBytes);
        if (p != key) std::memcpy(destination + PixelBytes * x, &p, PixelBytes);
    }
}

// The vector loops blend without branching (where the key matches, the destination pixel stays,
// elsewhere the source pixel goes in), because mixed groups at shape edges would defeat branch
// prediction. The last group overlaps the one before: blending a pixel twice gives the same
// result, and every row of one width takes the same branches.
#ifdef KAX_KEYED_ROWS_X86
template <int PixelBytes>
inline void blendSse2(uint8_t* destination, const uint8_t* source, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination));
    const __m128i transparent = PixelBytes == 2 ? _mm_cmpeq_epi16(s, keys) : _mm_cmpeq_epi32(s, keys);
    // The mask is all ones in lanes that match the key, so those lanes take d and the others take
    // s.
    const __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), out);
}

template <int PixelBytes, class Pixel>
void copyKeyedSse2(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    constexpr uint32_t Group = 16 / PixelBytes;
    if (pixels < Group) return copyKeyedScalar<PixelBytes>(destination, source, pixels, key);
    const __m128i keys = PixelBytes == 2 ? _mm_set1_epi16(short(key)) : _mm_set1_epi32(int(key));
    // The last group starts here, so it ends exactly at the row's end. Ten 16-bit pixels with a
    // Group of 8 give last = 2: the loop blends pixels 0 to 7, the final call 2 to 9. With exactly
    // 8 pixels last is 0 and only the final call runs.
    const uint32_t last = pixels - Group;
    for (uint32_t x = 0; x < last; x += Group)
        blendSse2<PixelBytes>(destination + PixelBytes * x, source + PixelBytes * x, keys);
    blendSse2<PixelBytes>(destination + PixelBytes * last, source + PixelBytes * last, keys);
}

template <int PixelBytes>
__attribute__((target("avx2"))) inline void blendAvx2(uint8_t* destination, const uint8_t* source,
                                                      __m256i keys) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination));
    const __m256i transparent = PixelBytes == 2 ? _mm256_cmpeq_epi16(s, keys) : _mm256_cmpeq_epi32(s, keys);
    // Takes d in the bytes where the mask is set and s elsewhere.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), _mm256_blendv_epi8(s, d, transparent));
}

// The target attribute lets this function use AVX2 although the rest of the file may be built
// without it, so it must be reached only after the processor check.
template <int PixelBytes, class Pixel>
__attribute__((target("avx2"))) void copyKeyedAvx2(uint8_t* destination, const uint8_t* source,
                                                   uint32_t pixels, Pixel key) {
    constexpr uint32_t Group = 32 / PixelBytes;
    // Rows under 32 bytes may still fill a 16-byte vector.
    if (pixels < Group) return copyKeyedSse2<PixelBytes>(destination, source, pixels, key);
    const __m256i keys = PixelBytes == 2 ? _mm256_set1_epi16(short(key)) : _mm256_set1_epi32(int(key));
    const uint32_t last = pixels - Group;
    for (uint32_t x = 0; x < last; x += Group)
        blendAvx2<PixelBytes>(destination + PixelBytes * x, source + PixelBytes * x, keys);
    blendAvx2<PixelBytes>(destination + PixelBytes * last, source + PixelBytes * last, keys);
}
#endif

using Row16 = void (*)(uint8_t*, const uint8_t*, uint32_t, uint16_t);
using Row32 = void (*)(uint8_t*, const uint8_t*, uint32_t, uint32_t);

struct RowCopiers {
    Row16 row16;
    Row32 row32;
};

RowCopiers copiersFor(KeyedRowVectors vectors) {
#ifdef KAX_KEYED_ROWS_X86
    if (vectors == KeyedRowVectors::Avx2) return {copyKeyedAvx2<2, uint16_t>, copyKeyedAvx2<4, uint32_t>};
    return {copyKeyedSse2<2, uint16_t>, copyKeyedSse2<4, uint32_t>};
#else
    (void)vectors;
    return {copyKeyedScalar<2, uint16_t>, copyKeyedScalar<4, uint32_t>};
#endif
}

RowCopiers& copiers() {
    // Initialised once, on the first call; the reference lets useKeyedRowVectors() replace the
    // pair.
    static RowCopiers chosen = copiersFor(
        keyedRowVectorsAvailable(KeyedRowVectors::Avx2) ? KeyedRowVectors::Avx2 : KeyedRowVectors::Sse2);
    return chosen;
}

} // namespace

bool keyedRowVectorsAvailable(KeyedRowVectors vectors) {
#ifdef KAX_KEYED_ROWS_X86
    return vectors == KeyedRowVectors::Sse2 || __builtin_cpu_supports("avx2");
#else
    // Without x86 vectors the Sse2 choice stands for the scalar copiers, so one choice is
    // available everywhere.
    return vectors == KeyedRowVectors::Sse2;
#endif
}

bool useKeyedRowVectors(KeyedRowVectors vectors) {
    // An unavailable width leaves the current copiers in place.
    if (!keyedRowVectorsAvailable(vectors)) return false;
    copiers() = copiersFor(vectors);
    return true;
}

void copyRowKeyed16(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint16_t key) {
    copiers().row16(destination, source, pixels, key);
}

void copyRowKeyed32(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    copiers().row32(destination, source, pixels, key);
}

// Three-byte pixels do not fit vector lanes: find the opaque runs and copy each run whole.
void copyRowKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
    // Pixels are compared as 24-bit values, so a key with its top byte set would otherwise match
    // nothing.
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
    // Each turn skips key pixels, then copies the run after them. With K for the key, the row K A
    // B K C copies pixels 1 to 2, then pixel 4.
    while (x < pixels) {
        while (x < pixels && isKey(x)) ++x;
        const uint32_t start = x;
        while (x < pixels && !isKey(x)) ++x;
        if (x > start) std::memcpy(destination + 3 * start, source + 3 * start, size_t(x - start) * 3);
    }
}

} // namespace kax
