// The 128-bit and 256-bit builds of the synthesis and IMDCT routines give identical results.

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

TEST(Mp3Vectors, SynthesisBuildsAgree) {
    if (!Mp3Synthesis::wideAvailable()) GTEST_SKIP() << "no 256-bit vector unit";
    initDecoderTables();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-20000.0, 20000.0);
    for (int shift = 0; shift < 3; ++shift) {
        for (Mp3SynthKind kind : {Mp3SynthKindStereo, Mp3SynthKindSingle, Mp3SynthKindBoth}) {
            auto narrow = std::make_unique<Mp3Stream>();
            auto wide = std::make_unique<Mp3Stream>();
            std::vector<int16_t> outNarrow(64 * 40);
            std::vector<int16_t> outWide(64 * 40);
            uint32_t bytesNarrow = 0;
            uint32_t bytesWide = 0;
            for (int slot = 0; slot < 40; ++slot) {
                double left[32];
                double right[32];
                for (int k = 0; k < 32; ++k) {
                    left[k] = value(random);
                    right[k] = value(random);
                }
                const double* second = kind == Mp3SynthKindStereo ? right : nullptr;
                Mp3Synthesis::routine(shift, kind, false)(*narrow, left, second, outNarrow.data(),
                                                          bytesNarrow);
                Mp3Synthesis::routine(shift, kind, true)(*wide, left, second, outWide.data(), bytesWide);
            }
            EXPECT_EQ(bytesNarrow, bytesWide);
            EXPECT_EQ(outNarrow, outWide) << "shift " << shift << " kind " << kind;
        }
    }
}

TEST(Mp3Vectors, ImdctBuildsAgree) {
    if (!Mp3Synthesis::wideAvailable()) GTEST_SKIP() << "no 256-bit vector unit";
    initDecoderTables();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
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
        static double overlap[2][2][18][32];
        for (auto& blocks : overlap)
            for (auto& row : blocks[0])
                for (double& v : row) v = value(random);
        std::memcpy(overlap[1], overlap[0], sizeof overlap[0]);
        int32_t index[2] = {0, 0};
        double samples[2][18][32];
        mp3ImdctRoutine(false)(info, xr, c.nonZero, 36, overlap[0], index[0], samples[0]);
        mp3ImdctRoutine(true)(info, xr, c.nonZero, 36, overlap[1], index[1], samples[1]);
        EXPECT_EQ(std::memcmp(samples[0], samples[1], sizeof samples[0]), 0) << "block type " << c.blockType;
        EXPECT_EQ(std::memcmp(overlap[0], overlap[1], sizeof overlap[0]), 0) << "block type " << c.blockType;
        EXPECT_EQ(index[0], 1);
    }
}

} // namespace
} // namespace kax
