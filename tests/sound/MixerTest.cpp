// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer, driven directly on both variants: silence, ends inside a buffer, shifts, saturation
// and refills, against a reference computed here sample by sample.

#include "sound/SoundOutput.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace kax {
namespace {

// Calls the sound output's mixBuffer directly and compares the samples it leaves in memory with
// expected ones. A fixture test registers and starts its sources through play, then takes a buffer
// from mix, which also checks the bytes behind it. These tests run once per mixer variant,
// selected in the constructor. Tests that use one output for several cases stop and forget their
// sources before those go out of scope. Two plain tests need no fixture: one holds the two sets of
// mixing loops against each other, the other checks the buffer size calculation.
class MixerTest : public ::testing::TestWithParam<MixerVariant> {
protected:
    MixerTest() { output.useMixer(GetParam()); }

    // Mixes one buffer of bytes at byte offset align of a block filled with a marker.
    std::vector<int16_t> mix(uint32_t bytes, uint32_t align = 0) {
        // The 32 spare bytes are the guard zone checked below. Refilling the whole block also
        // means that a sample the mixer fails to write reads as 0x5555, neither silence nor a
        // leftover of the previous mix.
        block.assign(bytes + align + 32, 0x55);
        output.mixBuffer({block.data() + align, bytes});
        EXPECT_TRUE(std::all_of(block.begin() + align + bytes, block.end(), [](uint8_t b) {
            return b == 0x55;
        })) << "wrote behind the buffer";
        return pcmSamples(block.data() + align, bytes / 2);
    }

    // The source is registered before it is started. A failing assertion here leaves only this
    // helper; the calling test goes on.
    void play(SoundSource& source, bool loop = false) {
        output.addSource(source);
        ASSERT_TRUE(output.playEffect(&source, 1, loop, 0));
    }

    // Must stay declared before output, whose initializer reads the rig: members are initialized
    // in declaration order.
    AudioRig rig = AudioRig::mixingByHand();
    SoundOutput& output = *rig.output;
    std::vector<uint8_t> block;
};

TEST_P(MixerTest, NothingPlayingGivesSilence) {
    for (uint32_t bytes : {4408u, 2204u, 1104u, 6u}) {
        const auto out = mix(bytes, 2);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; })) << bytes;
    }
}

TEST_P(MixerTest, WindowEndingInsideTheBufferIsFollowedByZerosAndTheSourceStops) {
    std::vector<int16_t> samples(101);
    // A ramp from -15000 to 15000 in steps of 300: no two samples are equal, so a lost, doubled or
    // displaced one shows.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 300 - 15000);
    ScriptedSource source({samples}, 1);
    play(source);

    // 4408 bytes hold 2204 samples, so the window of 101 ends early in the buffer.
    auto out = mix(4408);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 101), samples);
    EXPECT_TRUE(std::all_of(out.begin() + 101, out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_FALSE(output.playing(source));
    // The one refill is the request at the end of the window, which brought nothing more and so
    // stopped the source.
    EXPECT_EQ(source.refills, 1u);

    out = mix(4408);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(source.refills, 1u) << "a stopped source is off the playing list";
}

// Negative samples round down, not towards zero: -1000 >> 8 is -4 where a division by 256 would
// give -3, and -1 stays -1 however far it is shifted.
TEST_P(MixerTest, GroupShiftIsAnArithmeticShift) {
    struct Case {
        int16_t sample;
        uint32_t shift;
        int16_t expected;
    } cases[] = {
        {1000, 8, 3},     {-1000, 8, -4},    {-1, 1, -1}, {32767, 15, 0},
        {-32768, 15, -1}, {12345, 0, 12345}, {-7, 2, -2},
    };
    for (const Case& c : cases) {
        output.setGroupShift(0, c.shift);
        // Once as the only source (copied), once behind a silent newer one (added).
        for (bool behind : {false, true}) {
            // The tested source is in group 0, whose shift was just set; the silence is in group
            // 1, so that shift does not apply to it.
            ScriptedSource source({std::vector<int16_t>(8, c.sample)}, 0);
            ScriptedSource silence({std::vector<int16_t>(8, 0)}, 1);
            play(source);
            if (behind) play(silence);
            const auto out = mix(16);
            EXPECT_EQ(out, std::vector<int16_t>(8, c.expected))
                << c.sample << " >> " << c.shift << " behind " << behind;
            // The output serves the next case too, so it must let go of both sources before they
            // are destroyed at the end of this pass.
            output.stopAll();
            output.forgetSource(source);
            output.forgetSource(silence);
        }
    }
}

TEST_P(MixerTest, FullScaleSumsSaturate) {
    // Two sources of 20000 add up to 40000, which must become 32767 and not wrap round to -25536;
    // the negative levels test the lower limit in the same way.
    for (int16_t level : {int16_t(32767), int16_t(-32768), int16_t(20000), int16_t(-20000)}) {
        ScriptedSource a({std::vector<int16_t>(40, level)}, 1);
        ScriptedSource b({std::vector<int16_t>(40, level)}, 1);
        play(a);
        play(b);
        const auto out = mix(80, 6);
        EXPECT_EQ(out, std::vector<int16_t>(40, level > 0 ? 32767 : -32768)) << level;
        output.stopAll();
        output.forgetSource(a);
        output.forgetSource(b);
    }
}

TEST_P(MixerTest, EmptyWindowIsRefilledAgainWithinTheSameBuffer) {
    ScriptedSource source({{1, 2, 3}, {}, {}, {4, 5}}, 1);
    play(source);
    const auto out = mix(16);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    // The ends of 1, 2, 3 and of the two empty windows take three refills; the fourth, after 4, 5,
    // finds nothing and ends the source.
    EXPECT_EQ(source.refills, 4u);
    EXPECT_FALSE(output.playing(source));
}

TEST_P(MixerTest, LoopingSourceRepeatsItsWindowAndOneWithoutSamplesStops) {
    const auto pcm = pcmBytes({7, -7, 9});
    SoundSource looping; // the base refill: back to the start while loop is set
    looping.setPcm(pcm);
    looping.setGroup(1);
    play(looping, true);
    // Eight samples are two whole passes of three and the first two of a third, so the buffer ends
    // in mid-window and the source goes on playing.
    EXPECT_EQ(mix(16), (std::vector<int16_t>{7, -7, 9, 7, -7, 9, 7, -7}));
    EXPECT_TRUE(output.playing(looping));
    output.stopAll();

    SoundSource empty; // loops over nothing: must not hold the mixer for ever
    empty.setGroup(1);
    play(empty, true);
    ScriptedSource other({std::vector<int16_t>(8, 100)}, 1);
    play(other);
    EXPECT_EQ(mix(16), std::vector<int16_t>(8, 100));
    EXPECT_FALSE(output.playing(empty));
    // The other source had exactly eight samples, all used by the first buffer, so only silence is
    // left.
    EXPECT_EQ(mix(16), std::vector<int16_t>(8, 0));
}

// Random sources of random windows at random addresses into buffers of the output's sizes; the
// result must equal a plain sample-by-sample reference, in list order (newest first).
TEST_P(MixerTest, RandomMixesMatchTheReference) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261218);
    // About half the samples lie within 63 of a limit, so that sums often saturate; the rest
    // spread over the whole 16-bit range.
    auto sample = [&]() -> int16_t {
        switch (random() % 4) {
        case 0:
            return int16_t(32767 - random() % 64);
        case 1:
            return int16_t(-32768 + random() % 64);
        default:
            return int16_t(random());
        }
    };
    for (int round = 0; round < 200; ++round) {
        // The two small sizes give 9 and 17 samples, odd counts beside the even ones of the larger
        // buffers.
        const uint32_t bufferBytes = std::vector<uint32_t>{4408, 2204, 1104, 18, 34}[round % 5];
        const uint32_t samples = bufferBytes / 2;
        const uint32_t shift0 = random() % 9;
        output.setGroupShift(0, shift0);
        const uint32_t count = 1 + random() % 8;
        std::vector<std::unique_ptr<ScriptedSource>> sources;
        std::vector<std::vector<int16_t>> streams; // each source's samples in the order it plays them
        for (uint32_t k = 0; k < count; ++k) {
            std::vector<std::vector<int16_t>> windows;
            std::vector<int16_t> stream;
            const uint32_t windowCount = 1 + random() % 4;
            for (uint32_t w = 0; w < windowCount; ++w) {
                // Lengths run from 0 to samples + 39, so windows may be empty, end inside the
                // buffer or reach beyond it.
                std::vector<int16_t> window(random() % (samples + 40));
                for (auto& s : window) s = sample();
                stream.insert(stream.end(), window.begin(), window.end());
                windows.push_back(std::move(window));
            }
            sources.push_back(std::make_unique<ScriptedSource>(windows, random() % 2, 2 * (random() % 8)));
            streams.push_back(std::move(stream));
        }
        for (auto& s : sources) play(*s);

        std::vector<int32_t> expected(samples, 0);
        // Order matters because the sum is clamped after each source: 30000 + 30000 - 30000 gives
        // 2767, but 30000 - 30000 + 30000 gives 30000.
        for (uint32_t k = count; k-- > 0;) { // the last started plays first
            const uint32_t shift = sources[k]->group() == 0 ? shift0 : 0;
            const bool first = k == count - 1;
            for (uint32_t i = 0; i < samples && i < streams[k].size(); ++i) {
                const int32_t v = streams[k][i] >> shift;
                expected[i] = first ? v : std::clamp(expected[i] + v, -32768, 32767);
            }
        }
        const auto out = mix(bufferBytes, 2 * (random() % 8));
        ASSERT_EQ(std::vector<int32_t>(out.begin(), out.end()), expected) << "round " << round;
        // A stream exactly as long as the buffer still counts as playing: its end is only noticed
        // when a further sample is wanted.
        for (uint32_t k = 0; k < count; ++k)
            EXPECT_EQ(!output.playing(*sources[k]), streams[k].size() < samples) << "round " << round;
        output.stopAll();
        for (auto& source : sources) output.forgetSource(*source);
    }
}

TEST(MixerVariants, PlainAndPackedLoopsAgreeSampleForSample) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const uint32_t samples = random() % 300;
        const uint32_t shift = random() % 16;
        // Destinations stay on even addresses, while the source may start at an odd one.
        const uint32_t dstAlign = 2 * (random() % 8), srcAlign = random() % 16; // any source address
        std::vector<uint8_t> src(samples * 2 + srcAlign), plain(samples * 2 + dstAlign + 16);
        for (auto& b : src) b = uint8_t(random());
        for (auto& b : plain) b = uint8_t(random());
        // Both variants need the same starting bytes, since add reads the destination. Comparing
        // the whole vectors also catches a write outside the samples by one variant alone.
        std::vector<uint8_t> packed = plain;
        // The kernels run one after another on the same memory; add comes first, while the
        // destination still holds random bytes.
        for (int kernel = 0; kernel < 3; ++kernel) {
            if (kernel == 0) {
                MixKernelsPlain.add(plain.data() + dstAlign, src.data() + srcAlign, samples, shift);
                MixKernelsPacked.add(packed.data() + dstAlign, src.data() + srcAlign, samples, shift);
            } else if (kernel == 1) {
                MixKernelsPlain.copy(plain.data() + dstAlign, src.data() + srcAlign, samples, shift);
                MixKernelsPacked.copy(packed.data() + dstAlign, src.data() + srcAlign, samples, shift);
            } else {
                MixKernelsPlain.zero(plain.data() + dstAlign, samples);
                MixKernelsPacked.zero(packed.data() + dstAlign, samples);
            }
            ASSERT_EQ(plain, packed) << "round " << round << " kernel " << kernel;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, MixerTest, ::testing::Values(MixerVariant::Plain, MixerVariant::Packed),
                         [](const auto& info) {
                             // Ends the test names in the variant's name instead of an index, so a
                             // failure tells which mixer it was.
                             return info.param == MixerVariant::Plain ? "Plain" : "Packed";
                         });

TEST(SoundBufferBytes, FiftyMillisecondsInWholeWords) {
    struct Case {
        uint32_t rate;
        bool stereo;
        uint32_t bytes;
    } cases[] = {{22050, true, 4408},
                 {22050, false, 2204},
                 {11025, true, 2204},
                 {11025, false, 1104},
                 {44100, true, 8820}};
    // The sizes are multiples of four near the exact value: 22050 Hz stereo is 4410 bytes and
    // becomes 4408, while 11025 Hz mono is 1102.5 and goes up to 1104.
    for (const Case& c : cases)
        EXPECT_EQ(soundBufferBytes(c.rate, c.stereo), c.bytes) << c.rate << " " << c.stereo;
}

} // namespace
} // namespace kax
