// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vector units the decoder's hot routines are built for. Every build gives bit-identical output,
// so the choice changes speed only; the product itself targets baseline x86-64 or arm64, whose
// 128-bit vectors (SSE2, NEON) the baseline build uses.

namespace kax {

enum Mp3VectorUnit {
    Mp3VectorUnitSse2 = 0,   // 128-bit vectors: every x86-64 processor (SSE2), and arm64 (NEON)
    Mp3VectorUnitAvx = 1,    // 256-bit vectors, x86-64 only
    Mp3VectorUnitAvx512 = 2, // 512-bit vectors (AVX-512F), x86-64 only
};

// Whether the processor runs code built for unit.
bool mp3VectorUnitSupported(Mp3VectorUnit unit);

// The unit the decoder uses: the widest one the processor has, unless the environment variable
// KAX_MP3_VECTORS names a narrower one ("sse2", "avx" or "avx512") to compare or debug the builds.
// Decided once per process.
Mp3VectorUnit mp3VectorUnit();

} // namespace kax
