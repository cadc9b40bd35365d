// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The builds of the synthesis and IMDCT routines for every vector unit give identical results.

#include "sound/mp3/Mp3Imdct.h"
#include "sound/mp3/Mp3Stream.h"
#include "sound/mp3/Mp3Synthesis.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace kax {
namespace {

// The wider builds against the baseline one, over calls of every group remainder: the wide
// routines transform several slots at once and must carry the history across calls exactly.
TEST(Mp3Vectors, SynthesisBuildsAgree) {
    // Each test fills the decoder's tables itself, before it fetches a routine, so that either
    // test can run alone.
    initDecoderTables();
    // The fixed seed repeats the same input on every run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-20000.0, 20000.0);
    // The sizes must add up to TotalSlots: 18+1+2+3+5+18+7+18 = 72. With a larger sum, left +
    // first would run past the arrays before the check after the loop is reached.
    const int callSlots[] = {18, 1, 2, 3, 5, 18, 7, 18};
    constexpr int TotalSlots = 72;
    double left[TotalSlots][32];
    double right[TotalSlots][32];
    for (int slot = 0; slot < TotalSlots; ++slot)
        for (int k = 0; k < 32; ++k) {
            left[slot][k] = value(random);
            right[slot][k] = value(random);
        }
    for (Mp3VectorUnit unit : {Mp3VectorUnitAvx, Mp3VectorUnitAvx512}) {
        // A unit this processor lacks has to be skipped, because its instructions could not run
        // here.
        if (!mp3VectorUnitSupported(unit)) continue;
        for (int shift = 0; shift < 3; ++shift) {
            for (Mp3SynthKind kind : {Mp3SynthKindStereo, Mp3SynthKindSingle, Mp3SynthKindBoth}) {
                // Both builds start from a fresh stream for each combination, so that no history
                // from an earlier shift or kind reaches the comparison.
                auto narrow = std::make_unique<Mp3Stream>();
                auto wide = std::make_unique<Mp3Stream>();
                // Room for the largest output, 64 samples (128 bytes) a slot. The smaller outputs
                // leave a tail of zeros, which is compared too, so a stray write by one build
                // shows.
                std::vector<int16_t> outNarrow(64 * TotalSlots);
                std::vector<int16_t> outWide(64 * TotalSlots);
                uint32_t bytesNarrow = 0;
                uint32_t bytesWide = 0;
                int first = 0;
                for (int slots : callSlots) {
                    const double(*second)[32] = kind == Mp3SynthKindStereo ? right + first : nullptr;
                    Mp3Synthesis::routine(shift, kind, Mp3VectorUnitSse2)(
                        *narrow, left + first, second, slots, outNarrow.data(), bytesNarrow);
                    Mp3Synthesis::routine(shift, kind, unit)(*wide, left + first, second, slots,
                                                             outWide.data(), bytesWide);
                    first += slots;
                }
                ASSERT_EQ(first, TotalSlots);
                // The product is taken before the shift: two channels give 128 * 72 = 9216 bytes
                // at shift 0 and 2304 at shift 2, a single one half of that.
                EXPECT_EQ(bytesNarrow, (kind == Mp3SynthKindSingle ? 64u : 128u) * TotalSlots >> shift);
                EXPECT_EQ(bytesNarrow, bytesWide);
                EXPECT_EQ(outNarrow, outWide) << "unit " << unit << " shift " << shift << " kind " << kind;
            }
        }
    }
}

TEST(Mp3Vectors, ImdctBuildsAgree) {
    initDecoderTables();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    // nonZero counts groups of 18 values from the front of xr: 13 gives 234 random values and
    // leaves 342 zeros. With 0 there is no input, and the output depends on the overlap alone.
    const struct {
        int blockType;
        int mixed;
        int nonZero;
    } cases[] = {{0, 0, 32}, {0, 0, 13}, {1, 0, 30}, {3, 1, 21}, {2, 0, 17}, {2, 1, 32}, {0, 0, 0}};
    for (const auto& c : cases) {
        Mp3GranuleInfo info = {};
        info.block_type = c.blockType;
        info.mixed_block_flag = c.mixed;
        double xr[576] = {};
        for (int i = 0; i < 18 * c.nonZero; ++i) xr[i] = value(random);
        static double initial[2][18][32];
        for (auto& block : initial)
            for (auto& row : block)
                for (double& v : row) v = value(random);
        // The first dimension tells the baseline run from the wide one; the second holds the two
        // blocks that index chooses between.
        static double overlap[2][2][18][32];
        std::memcpy(overlap[0], initial, sizeof initial);
        int32_t index[2] = {0, 0};
        double samples[2][18][32];
        mp3ImdctRoutine(Mp3VectorUnitSse2)(info, xr, c.nonZero, 36, overlap[0], index[0], samples[0]);
        EXPECT_EQ(index[0], 1);
        for (Mp3VectorUnit unit : {Mp3VectorUnitAvx, Mp3VectorUnitAvx512}) {
            if (!mp3VectorUnitSupported(unit)) continue;
            // Overlap and index are both changed by a run, so they are reset; otherwise the second
            // unit would start from what the first one left.
            std::memcpy(overlap[1], initial, sizeof initial);
            index[1] = 0;
            mp3ImdctRoutine(unit)(info, xr, c.nonZero, 36, overlap[1], index[1], samples[1]);
            // Comparing bytes is stricter than comparing doubles: 0.0 and -0.0 count as different.
            EXPECT_EQ(std::memcmp(samples[0], samples[1], sizeof samples[0]), 0)
                << "unit " << unit << " block type " << c.blockType;
            // The overlap feeds the next granule, so a difference here would be heard only one
            // call later.
            EXPECT_EQ(std::memcmp(overlap[0], overlap[1], sizeof overlap[0]), 0)
                << "unit " << unit << " block type " << c.blockType;
        }
    }
}

} // namespace
} // namespace kax
