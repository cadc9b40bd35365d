// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One sample at a time: the reference for the packed loops and the mixer of processors without SSE2.

#include "sound/MixKernels.h"

#include <bit>
#include <cstring>

namespace kax {

static_assert(std::endian::native == std::endian::little, "samples are read in host order");

namespace {

inline int16_t load(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void store(uint8_t* p, int v) {
    const int16_t s = static_cast<int16_t>(v);
    std::memcpy(p, &s, 2);
}

void copyPlain(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    for (uint32_t i = 0; i < samples; ++i, dst += 2, src += 2) store(dst, load(src) >> shift);
}

void addPlain(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift) {
    for (uint32_t i = 0; i < samples; ++i, dst += 2, src += 2) {
        int sum = load(dst) + (load(src) >> shift);
        if (sum > 32767) sum = 32767;
        if (sum < -32768) sum = -32768;
        store(dst, sum);
    }
}

void zeroPlain(uint8_t* dst, uint32_t samples) {
    for (uint32_t i = 0; i < samples; ++i, dst += 2) store(dst, 0);
}

} // namespace

const MixKernels MixKernelsPlain = {copyPlain, addPlain, zeroPlain};

} // namespace kax
