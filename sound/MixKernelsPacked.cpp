// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

// Samples before dst reaches a 16-byte boundary; all of them when it never does (an odd address).
uint32_t leadingSamples(const uint8_t* dst, uint32_t samples) {
    uint32_t head = 0;
    while (head < samples && (reinterpret_cast<uintptr_t>(dst + 2 * head) & 15) != 0) ++head;
    return head;
}

// Single samples up to the boundary, then eight at a time: store(out, src >> shift) on aligned
// destination blocks, then single samples again for the tail.
template <typename Store>
void packedLoop(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift,
                void (*single)(uint8_t*, const uint8_t*, uint32_t, uint32_t), Store store) {
    const uint32_t head = leadingSamples(dst, samples);
    single(dst, src, head, shift);
    dst += 2 * head;
    src += 2 * head;
    samples -= head;
    const __m128i count = _mm_cvtsi32_si128(static_cast<int>(shift));
    for (; samples >= 8; samples -= 8, dst += 16, src += 16)
        store(reinterpret_cast<__m128i*>(dst),
              _mm_sra_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), count));
    single(dst, src, samples, shift);
}

void copyPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    packedLoop(dst, src, samples, shift, MixKernelsPlain.copy,
               [](__m128i* out, __m128i v) { _mm_store_si128(out, v); });
}

void addPacked(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    packedLoop(dst, src, samples, shift, MixKernelsPlain.add,
               [](__m128i* out, __m128i v) { _mm_store_si128(out, _mm_adds_epi16(_mm_load_si128(out), v)); });
}

void zeroPacked(uint8_t* dst, uint32_t samples) {
    const uint32_t head = leadingSamples(dst, samples);
    MixKernelsPlain.zero(dst, head);
    dst += 2 * head;
    samples -= head;
    const __m128i zero = _mm_setzero_si128();
    for (; samples >= 8; samples -= 8, dst += 16) _mm_store_si128(reinterpret_cast<__m128i*>(dst), zero);
    MixKernelsPlain.zero(dst, samples);
}

} // namespace

const MixKernels MixKernelsPacked = {copyPacked, addPacked, zeroPacked};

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

#endif

} // namespace kax
