#include "platform/display/RowCopy.h"

#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KAX_ROW_COPY_X86 1
#endif

namespace kax {
namespace {

// Pixels of 2 or 4 bytes, one by one: rows shorter than a vector.
template <int PixelBytes, class Pixel>
inline void copyKeyedScalar(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    for (uint32_t x = 0; x < pixels; ++x) {
        Pixel p;
        std::memcpy(&p, source + PixelBytes * x, PixelBytes);
        if (p != key) std::memcpy(destination + PixelBytes * x, &p, PixelBytes);
    }
}

template <int PixelBytes, class Pixel>
void copyRowsScalar(const PixelRows& r, Pixel key) {
    for (uint32_t y = 0; y < r.rows; ++y)
        copyKeyedScalar<PixelBytes>(r.destination + y * r.destinationPitch, r.source + y * r.sourcePitch,
                                    r.pixels, key);
}

// The SSE2 and AVX2 loops blend without branching (where the key matches, the destination pixel
// stays, elsewhere the source pixel goes in), because mixed groups at shape edges would defeat
// branch prediction. The last group overlaps the one before: blending a pixel twice gives the same
// result, and every row of one width takes the same branches.
#ifdef KAX_ROW_COPY_X86
template <int PixelBytes>
inline void blendSse2(uint8_t* destination, const uint8_t* source, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(destination));
    const __m128i transparent = PixelBytes == 2 ? _mm_cmpeq_epi16(s, keys) : _mm_cmpeq_epi32(s, keys);
    const __m128i out = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), out);
}

template <int PixelBytes, class Pixel>
inline void copyKeyedSse2(uint8_t* destination, const uint8_t* source, uint32_t pixels, Pixel key) {
    constexpr uint32_t Group = 16 / PixelBytes;
    if (pixels < Group) return copyKeyedScalar<PixelBytes>(destination, source, pixels, key);
    const __m128i keys = PixelBytes == 2 ? _mm_set1_epi16(short(key)) : _mm_set1_epi32(int(key));
    const uint32_t last = pixels - Group;
    for (uint32_t x = 0; x < last; x += Group)
        blendSse2<PixelBytes>(destination + PixelBytes * x, source + PixelBytes * x, keys);
    blendSse2<PixelBytes>(destination + PixelBytes * last, source + PixelBytes * last, keys);
}

template <int PixelBytes, class Pixel>
void copyRowsSse2(const PixelRows& r, Pixel key) {
    for (uint32_t y = 0; y < r.rows; ++y)
        copyKeyedSse2<PixelBytes>(r.destination + y * r.destinationPitch, r.source + y * r.sourcePitch,
                                  r.pixels, key);
}

template <int PixelBytes>
__attribute__((target("avx2"))) inline void blendAvx2(uint8_t* destination, const uint8_t* source,
                                                      __m256i keys) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination));
    const __m256i transparent = PixelBytes == 2 ? _mm256_cmpeq_epi16(s, keys) : _mm256_cmpeq_epi32(s, keys);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), _mm256_blendv_epi8(s, d, transparent));
}

template <int PixelBytes, class Pixel>
__attribute__((target("avx2"))) void copyRowsAvx2(const PixelRows& r, Pixel key) {
    constexpr uint32_t Group = 32 / PixelBytes;
    if (r.pixels < Group) return copyRowsSse2<PixelBytes>(r, key);
    const __m256i keys = PixelBytes == 2 ? _mm256_set1_epi16(short(key)) : _mm256_set1_epi32(int(key));
    const uint32_t last = r.pixels - Group;
    for (uint32_t y = 0; y < r.rows; ++y) {
        uint8_t* destination = r.destination + y * r.destinationPitch;
        const uint8_t* source = r.source + y * r.sourcePitch;
        for (uint32_t x = 0; x < last; x += Group)
            blendAvx2<PixelBytes>(destination + PixelBytes * x, source + PixelBytes * x, keys);
        blendAvx2<PixelBytes>(destination + PixelBytes * last, source + PixelBytes * last, keys);
    }
}

// With AVX-512 the opaque pixels are stored under a mask: the destination is never read, and the
// row's tail is one masked group rather than an overlapping one. Vectors stay 32 bytes wide, so as
// not to lower the processor's clock as 64-byte ones may.
template <int PixelBytes>
__attribute__((target("avx512f,avx512bw,avx512vl"))) inline void
storeOpaqueAvx512(uint8_t* destination, const uint8_t* source, uint32_t lanes, __m256i keys) {
    if constexpr (PixelBytes == 2) {
        const __m256i s = _mm256_maskz_loadu_epi16(__mmask16(lanes), source);
        _mm256_mask_storeu_epi16(destination, _mm256_mask_cmpneq_epi16_mask(__mmask16(lanes), s, keys), s);
    } else {
        const __m256i s = _mm256_maskz_loadu_epi32(__mmask8(lanes), source);
        _mm256_mask_storeu_epi32(destination, _mm256_mask_cmpneq_epi32_mask(__mmask8(lanes), s, keys), s);
    }
}

template <int PixelBytes, class Pixel>
__attribute__((target("avx512f,avx512bw,avx512vl"))) void copyRowsAvx512(const PixelRows& r, Pixel key) {
    constexpr uint32_t Group = 32 / PixelBytes;
    const __m256i keys = PixelBytes == 2 ? _mm256_set1_epi16(short(key)) : _mm256_set1_epi32(int(key));
    const uint32_t whole = r.pixels / Group * Group, tail = (1u << (r.pixels - whole)) - 1;
    for (uint32_t y = 0; y < r.rows; ++y) {
        uint8_t* destination = r.destination + y * r.destinationPitch;
        const uint8_t* source = r.source + y * r.sourcePitch;
        for (uint32_t x = 0; x < whole; x += Group)
            storeOpaqueAvx512<PixelBytes>(destination + PixelBytes * x, source + PixelBytes * x,
                                          (1u << Group) - 1, keys);
        if (tail != 0)
            storeOpaqueAvx512<PixelBytes>(destination + PixelBytes * whole, source + PixelBytes * whole, tail,
                                          keys);
    }
}

// Whole rows: 32-byte vectors and one masked store for the rest, instead of a library call per row.
__attribute__((target("avx512f,avx512bw,avx512vl"))) void copyWholeRowsAvx512(const PixelRows& r,
                                                                              uint32_t bytesPerPixel) {
    const uint32_t bytes = r.pixels * bytesPerPixel, whole = bytes / 32 * 32;
    const __mmask32 tail = __mmask32((uint64_t(1) << (bytes - whole)) - 1);
    for (uint32_t y = 0; y < r.rows; ++y) {
        uint8_t* destination = r.destination + y * r.destinationPitch;
        const uint8_t* source = r.source + y * r.sourcePitch;
        for (uint32_t x = 0; x < whole; x += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + x),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)));
        if (tail != 0)
            _mm256_mask_storeu_epi8(destination + whole, tail, _mm256_maskz_loadu_epi8(tail, source + whole));
    }
}
#endif

void copyWholeRowsByLibrary(const PixelRows& r, uint32_t bytesPerPixel) {
    for (uint32_t y = 0; y < r.rows; ++y)
        std::memcpy(r.destination + y * r.destinationPitch, r.source + y * r.sourcePitch,
                    size_t(r.pixels) * bytesPerPixel);
}

struct RowCopiers {
    void (*plain)(const PixelRows&, uint32_t);
    void (*keyed16)(const PixelRows&, uint16_t);
    void (*keyed32)(const PixelRows&, uint32_t);
    RowVectors vectors;
};

RowCopiers copiersFor(RowVectors vectors) {
#ifdef KAX_ROW_COPY_X86
    if (vectors == RowVectors::Avx512)
        return {copyWholeRowsAvx512, copyRowsAvx512<2, uint16_t>, copyRowsAvx512<4, uint32_t>, vectors};
    if (vectors == RowVectors::Avx2)
        return {copyWholeRowsByLibrary, copyRowsAvx2<2, uint16_t>, copyRowsAvx2<4, uint32_t>, vectors};
    return {copyWholeRowsByLibrary, copyRowsSse2<2, uint16_t>, copyRowsSse2<4, uint32_t>, vectors};
#else
    return {copyWholeRowsByLibrary, copyRowsScalar<2, uint16_t>, copyRowsScalar<4, uint32_t>, vectors};
#endif
}

RowCopiers& copiers() {
    static RowCopiers chosen = copiersFor(widestRowVectors());
    return chosen;
}

// Three-byte pixels do not fit vector lanes: find the opaque runs and copy each run whole.
void copyKeyed24(uint8_t* destination, const uint8_t* source, uint32_t pixels, uint32_t key) {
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

void copyRowsKeyed24(const PixelRows& r, uint32_t key) {
    for (uint32_t y = 0; y < r.rows; ++y)
        copyKeyed24(r.destination + y * r.destinationPitch, r.source + y * r.sourcePitch, r.pixels,
                    key & 0xFFFFFF);
}

} // namespace

bool rowVectorsAvailable(RowVectors vectors) {
#ifdef KAX_ROW_COPY_X86
    switch (vectors) {
    case RowVectors::Sse2:
        return true;
    case RowVectors::Avx2:
        return __builtin_cpu_supports("avx2");
    case RowVectors::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return vectors == RowVectors::Sse2;
#endif
}

RowVectors widestRowVectors() {
    for (const RowVectors v : {RowVectors::Avx512, RowVectors::Avx2})
        if (rowVectorsAvailable(v)) return v;
    return RowVectors::Sse2;
}

bool useRowVectors(RowVectors vectors) {
    if (!rowVectorsAvailable(vectors)) return false;
    copiers() = copiersFor(vectors);
    return true;
}

void copyRowsKeyed(const PixelRows& rows, uint32_t bytesPerPixel, uint32_t key) {
    if (bytesPerPixel == 2)
        copiers().keyed16(rows, uint16_t(key));
    else if (bytesPerPixel == 3)
        copyRowsKeyed24(rows, key);
    else
        copiers().keyed32(rows, key);
}

bool keyedRowsMasked() {
    return copiers().vectors == RowVectors::Avx512;
}

void copyRows(const PixelRows& rows, uint32_t bytesPerPixel) {
    copiers().plain(rows, bytesPerPixel);
}

} // namespace kax
