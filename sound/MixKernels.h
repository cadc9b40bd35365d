// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sample loops of the mixer, in a plain variant and a packed (SSE2) variant that compute the
// same samples bit for bit. Samples are signed 16-bit little-endian; pointers need no alignment.

#include <cstdint>

namespace kax {

struct MixKernels {
    // dst[i] = src[i] >> shift (arithmetic)
    void (*copy)(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift);
    // dst[i] = dst[i] + (src[i] >> shift), clamped to -32768..32767
    void (*add)(uint8_t* dst, const uint8_t* src, uint32_t samples, uint32_t shift);
    // dst[i] = 0
    void (*zero)(uint8_t* dst, uint32_t samples);
};

extern const MixKernels MixKernelsPlain;
// The same loops with SSE2; on processors without it, the plain ones.
extern const MixKernels MixKernelsPacked;

} // namespace kax
