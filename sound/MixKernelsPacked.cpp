// Eight samples at a time with SSE2: a packed arithmetic shift and a packed saturating add, which
// give exactly the samples of the plain loops. Single samples lead up to the destination's 16-byte
// boundary and finish the tail.

#include "sound/MixKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kax {

#if defined(__SSE2__)

namespace {

inline bool aligned16(const uint8_t* p) {
    return (reinterpret_cast<uintptr_t>(p) & 15) == 0;
}

void copyPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    uint32_t head = 0;
    while (head < samples && !aligned16(dst + 2 * head)) ++head;
    MixKernelsPlain.copy(dst, src, head, shift);
    dst += 2 * head;
    src += 2 * head;
    samples -= head;
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    for (; samples >= 16; samples -= 16, dst += 32, src += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(dst), _mm_sra_epi16(a, count));
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_sra_epi16(b, count));
    }
    for (; samples >= 8; samples -= 8, dst += 16, src += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_store_si128(reinterpret_cast<__m128i*>(dst), _mm_sra_epi16(a, count));
    }
    MixKernelsPlain.copy(dst, src, samples, shift);
}

void addPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    uint32_t head = 0;
    while (head < samples && !aligned16(dst + 2 * head)) ++head;
    MixKernelsPlain.add(dst, src, head, shift);
    dst += 2 * head;
    src += 2 * head;
    samples -= head;
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    for (; samples >= 16; samples -= 16, dst += 32, src += 32) {
        auto* out = reinterpret_cast<__m128i*>(dst);
        const __m128i a = _mm_sra_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), count);
        const __m128i b = _mm_sra_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), count);
        _mm_store_si128(out, _mm_adds_epi16(_mm_load_si128(out), a));
        _mm_store_si128(out + 1, _mm_adds_epi16(_mm_load_si128(out + 1), b));
    }
    for (; samples >= 8; samples -= 8, dst += 16, src += 16) {
        auto* out = reinterpret_cast<__m128i*>(dst);
        const __m128i a = _mm_sra_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), count);
        _mm_store_si128(out, _mm_adds_epi16(_mm_load_si128(out), a));
    }
    MixKernelsPlain.add(dst, src, samples, shift);
}

void zeroPacked(uint8_t* dst, uint32_t samples) {
    uint32_t head = 0;
    while (head < samples && !aligned16(dst + 2 * head)) ++head;
    MixKernelsPlain.zero(dst, head);
    dst += 2 * head;
    samples -= head;
    const __m128i zero = _mm_setzero_si128();
    for (; samples >= 8; samples -= 8, dst += 16) _mm_store_si128(reinterpret_cast<__m128i*>(dst), zero);
    MixKernelsPlain.zero(dst, samples);
}

} // namespace

const MixKernels MixKernelsPacked = {copyPacked, addPacked, zeroPacked};

bool cpuHasSse2() {
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
}

#else

namespace {
void copyPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    MixKernelsPlain.copy(dst, src, samples, shift);
}
void addPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    MixKernelsPlain.add(dst, src, samples, shift);
}
void zeroPacked(uint8_t* dst, uint32_t samples) {
    MixKernelsPlain.zero(dst, samples);
}
} // namespace

const MixKernels MixKernelsPacked = {copyPacked, addPacked, zeroPacked};

bool cpuHasSse2() {
    return false;
}

#endif

} // namespace kax
