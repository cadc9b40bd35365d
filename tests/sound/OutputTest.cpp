// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The output thread and the device handling of SoundOutput, on a device the test plays by hand.

#include "sound/SoundOutput.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kax {
namespace {

using Open = FakeAudioDevice::OpenCall;
constexpr auto Direct = AudioConversion::Direct;
constexpr auto Converted = AudioConversion::Converted;

TEST(SoundOutput, OpensAtTheFormatAndFillsFourBuffersWithSilence) {
    // Each size is a multiple of 4 and close to a twentieth of a second: 4408 bytes are 1102
    // stereo frames of 4 bytes, 1104 bytes are 552 mono frames of 2.
    struct Case {
        uint32_t rate;
        bool stereo;
        uint32_t bytes;
    } cases[] = {{22050, true, 4408}, {22050, false, 2204}, {11025, true, 2204}, {11025, false, 1104}};
    for (const Case& c : cases) {
        AudioRig rig;
        ASSERT_TRUE(rig.output->open(2, c.rate, c.stereo, AudioDeviceDefault));
        EXPECT_EQ(rig.output->bufferBytes(), c.bytes);
        EXPECT_EQ(rig.device->format().sampleRate, c.rate);
        EXPECT_EQ(rig.device->format().channels, c.stereo ? 2u : 1u);
        ASSERT_TRUE(rig.waitForBlocks(4));
        // Nothing has been played yet, so the full ring holds the thread at four blocks. After the
        // first playOne this check would race with the thread filling the freed room.
        EXPECT_EQ(rig.output->mixedBytes(), 4u * c.bytes) << "no more than the four blocks are mixed ahead";
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.device->playOne());
        rig.output->close();
        EXPECT_EQ(rig.device->played, std::vector<uint8_t>(4 * c.bytes, 0));
    }
}

TEST(SoundOutput, FallsBackToConversionAndThenToTheDefaultDevice) {
    // The expected order is the requested device direct, then converted, then the default device
    // (-1) in the same two ways, stopping at the first success. A request for -1 has nothing
    // further to fall back to, so the last case tries two opens and never reaches the working {3,
    // Direct}.
    struct Case {
        const char* name;
        int32_t requested;
        std::vector<Open> working; // the opens the device accepts
        bool opened;
        std::vector<Open> tried;
    } cases[] = {
        {"direct", 3, {{3, Direct}}, true, {{3, Direct}}},
        {"converted", 3, {{3, Converted}}, true, {{3, Direct}, {3, Converted}}},
        {"default", 3, {{-1, Direct}}, true, {{3, Direct}, {3, Converted}, {-1, Direct}}},
        {"default converted",
         3,
         {{-1, Converted}},
         true,
         {{3, Direct}, {3, Converted}, {-1, Direct}, {-1, Converted}}},
        {"none", 3, {}, false, {{3, Direct}, {3, Converted}, {-1, Direct}, {-1, Converted}}},
        {"default fails at once", -1, {{3, Direct}}, false, {{-1, Direct}, {-1, Converted}}},
    };
    for (const Case& c : cases) {
        AudioRig rig([&](int32_t index, AudioConversion conversion) {
            return std::find(c.working.begin(), c.working.end(), Open{index, conversion}) != c.working.end();
        });
        EXPECT_EQ(rig.output->open(2, 22050, true, c.requested).ok(), c.opened) << c.name;
        rig.output->close();
        EXPECT_EQ(rig.device->opens, c.tried) << c.name;
    }
}

TEST(SoundOutput, PauseNestsAndOnlyTheLastResumeRestarts) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 22050, true, AudioDeviceDefault));
    // The steps build on one another, and calls is the device's whole log so far: two pauses reach
    // the device once, and the restart comes when the count falls from 1 to 0.
    struct Step {
        bool pause;
        uint32_t count;
        std::vector<std::string> calls;
    } steps[] = {
        {true, 1, {"pause"}},
        {true, 2, {"pause"}},
        {false, 1, {"pause"}},
        {false, 0, {"pause", "restart"}},
        {false, 0, {"pause", "restart"}}, // a resume too many changes nothing
    };
    for (const Step& s : steps) {
        if (s.pause)
            rig.output->pause();
        else
            rig.output->resume();
        EXPECT_EQ(rig.output->pauseCount(), s.count);
        EXPECT_EQ(rig.device->calls, s.calls);
    }
}

TEST(SoundOutput, OutputThreadQueuesExactlyTheMixedSamples) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 11025, false, AudioDeviceDefault)); // 1104-byte buffers
    ASSERT_TRUE(rig.waitForBlocks(4)); // silence, mixed before anything played

    std::vector<int16_t> ramp(1500);
    // The values climb from -16000 to 1499 * 21 - 16000 = 15479, inside int16_t, and no two are
    // equal, so a lost, repeated or swapped sample shows.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 21 - 16000);
    // The first window is 1400 bytes, longer than a 1104-byte block, so the refill falls 296 bytes
    // into the source's second block.
    ScriptedSource source({std::vector<int16_t>(ramp.begin(), ramp.begin() + 700),
                           std::vector<int16_t>(ramp.begin() + 700, ramp.end())},
                          1);
    rig.output->addSource(source);
    ASSERT_TRUE(rig.output->playEffect(&source, 1, false, 0));
    // Each played block makes room for one more. The ramp's 3000 bytes fill blocks 5 and 6 and 792
    // bytes of block 7, so the source has run out well before block 10.
    for (uint32_t n = 5; n <= 10; ++n) {
        ASSERT_TRUE(rig.device->playOne());
        ASSERT_TRUE(rig.waitForBlocks(n));
    }
    EXPECT_FALSE(rig.output->playing(source)) << "ended";
    rig.output->close();

    std::vector<uint8_t> expected(4 * 1104, 0);
    const auto rampBytes = pcmBytes(ramp);
    expected.insert(expected.end(), rampBytes.begin(), rampBytes.end());
    // Only six blocks were played, so this cuts the ramp to its first 2208 bytes, or 1104 samples;
    // the join at sample 700 is still among them.
    expected.resize(6 * 1104, 0);
    EXPECT_EQ(rig.device->played, expected);
}

TEST(SoundOutput, CloseStopsTheThreadWaitingForRoomAndClosesTheDevice) {
    // Neither pass plays a block, so no read can free room: close itself has to get the thread out
    // of its wait, paused or not.
    for (bool paused : {false, true}) {
        AudioRig rig;
        for (int pass = 0; pass < 2; ++pass) { // and opens again afterwards
            ASSERT_TRUE(rig.output->open(2, 22050, true, 0));
            ASSERT_TRUE(rig.waitForBlocks(4)); // the ring is full: the thread waits
            if (paused) rig.output->pause();
            rig.output->close();
            EXPECT_FALSE(rig.output->isOpen());
        }
        EXPECT_EQ(std::count(rig.device->calls.begin(), rig.device->calls.end(), "close"), 2) << paused;
    }
}

TEST(SoundOutput, StopAllSilencesEverySource) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 22050, true, AudioDeviceDefault));
    // 100000 samples are 200000 bytes, about 45 blocks of 4408, so neither source can run out
    // during the test and pass for a stopped one.
    ScriptedSource a({std::vector<int16_t>(100000, 5)}, 1), b({std::vector<int16_t>(100000, 5)}, 1);
    rig.output->addSource(a);
    rig.output->addSource(b);
    // With the clock off zero, a start time of 0 after stopAll cannot simply be the current time.
    rig.output->advanceClock(1234);
    ASSERT_TRUE(rig.output->playEffect(&a, 1, false, 0));
    ASSERT_TRUE(rig.waitForBlocks(4));
    // The ring is full by now, so b is started and stopped with no block mixed in between, while a
    // may already be in the queued blocks.
    ASSERT_TRUE(rig.output->playEffect(&b, 1, false, 0));
    rig.output->stopAll();
    for (const ScriptedSource* s : {&a, &b}) {
        EXPECT_FALSE(rig.output->playing(*s));
        EXPECT_EQ(rig.output->startTime(*s), 0u);
    }
    // Both start again as idle sources.
    EXPECT_TRUE(rig.output->playEffect(&a, 1, false, 1000000));
    EXPECT_TRUE(rig.output->playEffect(&b, 1, false, 1000000));
    rig.output->stopAll();
    // The four blocks mixed before play out; what the thread mixes from then on is silence.
    ASSERT_EQ(rig.output->mixedBytes(), 4u * rig.output->bufferBytes());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.device->playOne());
    ASSERT_TRUE(rig.waitForBlocks(8));
    // The blocks queued before stopAll may hold samples of a, so they are dropped and just the
    // next four are checked.
    rig.device->played.clear();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.device->playOne());
    EXPECT_TRUE(allZero(rig.device->played.data(), rig.device->played.size()));
    rig.output->close();
}

} // namespace
} // namespace kax
