// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The area-shot test: a 64 x 64 footprint against a 40 x 60 frame, word-wise against pixel by pixel.
// The masks interleave like a chessboard, so no pixel pair meets and every row is compared.

#include "graphics/ImageConverter.h"
#include "graphics/MaskTest.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace kax::bench {
namespace {

struct Masks {
    Masks() : footprint(64, 64, 0), frame(40 + 13, 60, 1) {}
    struct Mask {
        Mask(uint32_t width, uint32_t height, uint32_t parity) : pitch(maskPitchFor(width)), rows(height) {
            bits.assign(size_t(pitch) * height, 0);
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    if ((x + y) % 2 == parity) bits[y * pitch + x / 8] |= uint8_t(1u << (x % 8));
        }
        MaskView view() const { return {bits.data(), pitch, rows}; }
        uint32_t pitch, rows;
        std::vector<uint8_t> bits;
    };
    Mask footprint, frame;
};

// The footprint's overlap starts 5 pixels into it, the frame's 13: neither is byte aligned.
constexpr Point FootprintStart{5, 2};
constexpr Point FrameStart{13, 0};
constexpr int32_t OverlapWidth = 40, OverlapHeight = 60;

void BM_MasksOverlap(benchmark::State& state) {
    Masks m;
    for (auto _ : state) {
        bool hit = masksOverlap(m.footprint.view(), FootprintStart, m.frame.view(), FrameStart, OverlapWidth,
                                OverlapHeight);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_MasksOverlap);

void BM_MasksOverlapPixelLoop(benchmark::State& state) {
    Masks m;
    for (auto _ : state) {
        bool hit = false;
        for (int32_t j = 0; j < OverlapHeight && !hit; ++j)
            for (int32_t i = 0; i < OverlapWidth && !hit; ++i)
                hit = maskBitAt(m.footprint.view(), FootprintStart.x + i, FootprintStart.y + j) &&
                      maskBitAt(m.frame.view(), FrameStart.x + i, FrameStart.y + j);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_MasksOverlapPixelLoop);

} // namespace
} // namespace kax::bench
