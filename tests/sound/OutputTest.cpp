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

// Each expected size holds about a twentieth of a second and is a whole number of sample frames.
// At 22050 Hz in stereo a frame takes 4 bytes, so 4408 bytes are 1102 frames, and 1102 / 22050 is
// 0.05 s; at 11025 Hz in mono 1104 bytes are 552 frames.
TEST(SoundOutput, OpensAtTheFormatAndFillsFourBuffersWithSilence) {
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
        // The writes come from the output thread, so the test waits for them before it looks at
        // the queue.
        ASSERT_TRUE(rig.device->waitForWrites(4));
        EXPECT_EQ(rig.device->queued(), 4u) << "no more than the four buffers are queued";
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(rig.device->playOne());
        rig.output->close();
        // The thread may refill buffers while the four are played, but those are handed back at
        // close unplayed, so exactly four buffers count here.
        EXPECT_EQ(rig.device->played, std::vector<uint8_t>(4 * c.bytes, 0));
    }
}

TEST(SoundOutput, FallsBackToConversionAndThenToTheDefaultDevice) {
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
        // The device accepts just the opens listed in working and refuses the others, which forces
        // the output down its list of attempts. The rule refers to c, which outlives the rig of
        // the same pass.
        AudioRig rig([&](int32_t index, AudioConversion conversion) {
            return std::find(c.working.begin(), c.working.end(), Open{index, conversion}) != c.working.end();
        });
        EXPECT_EQ(rig.output->open(2, 22050, true, c.requested), c.opened) << c.name;
        rig.output->close();
        // The order matters as well as the set: the requested device is tried direct, then
        // converted, and then the default device the same way. A request for -1 is already the
        // default, so it gives two attempts and not four.
        EXPECT_EQ(rig.device->opens, c.tried) << c.name;
    }
}

TEST(SoundOutput, PauseNestsAndOnlyTheLastResumeRestarts) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 22050, true, AudioDeviceDefault));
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
    // The log is cumulative, so each step lists all the calls so far. The count runs 1, 2, 1, 0,
    // 0: the device is paused on the way from 0 to 1 and restarted on the way from 1 to 0, and the
    // extra resume must not wrap the unsigned count.
    for (const Step& s : steps) {
        if (s.pause)
            rig.output->pause();
        else
            rig.output->resume();
        EXPECT_EQ(rig.output->pauseCount(), s.count);
        EXPECT_EQ(rig.device->callLog(), s.calls);
    }
}

TEST(SoundOutput, OutputThreadQueuesExactlyTheMixedSamples) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 11025, false, AudioDeviceDefault)); // 1104-byte buffers
    ASSERT_TRUE(rig.device->waitForWrites(4)); // silence, mixed before anything played

    std::vector<int16_t> ramp(1500);
    // The values climb from -16000 to 15479 in steps of 21 and none of them is zero, so a lost,
    // repeated or silent sample shows up. The subtraction is done in size_t, and the cast keeps
    // the low 16 bits, which gives the negative values at the start.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 21 - 16000);
    // The windows hold 1400 and 1600 bytes, so the first one runs out 296 bytes into the second
    // 1104-byte buffer, and the mixer has to refill in the middle of a buffer without a gap.
    ScriptedSource source({std::vector<int16_t>(ramp.begin(), ramp.begin() + 700),
                           std::vector<int16_t>(ramp.begin() + 700, ramp.end())},
                          1);
    ASSERT_TRUE(rig.output->playEffect(&source, 1, false, 0));
    // Writes are counted from the open, so four are already there. Each buffer played lets the
    // thread mix one more, and waiting for it keeps the two in step. The ramp starts in write 5,
    // because the four before it were queued before the effect started.
    for (uint32_t n = 5; n <= 10; ++n) {
        ASSERT_TRUE(rig.device->playOne());
        ASSERT_TRUE(rig.device->waitForWrites(n));
    }
    rig.output->close();

    std::vector<uint8_t> expected(4 * 1104, 0);
    const auto rampBytes = pcmBytes(ramp);
    expected.insert(expected.end(), rampBytes.begin(), rampBytes.end());
    // Six buffers were played: four of silence and two of the ramp. The resize therefore cuts the
    // 4416 + 3000 bytes down to 6624, which leaves the first 1104 samples of the ramp.
    expected.resize(6 * 1104, 0);
    EXPECT_EQ(rig.device->played, expected);
}

TEST(SoundOutput, CloseStopsTheThreadAndTakesEveryBufferBack) {
    for (bool paused : {false, true}) {
        AudioRig rig;
        for (int pass = 0; pass < 2; ++pass) { // and opens again afterwards
            ASSERT_TRUE(rig.output->open(2, 22050, true, 0));
            // The device counts writes across both opens, so the second pass waits for 8.
            ASSERT_TRUE(rig.device->waitForWrites(4u * (pass + 1)));
            // The paused run is never resumed, so close has to get its buffers back from a device
            // that plays nothing.
            if (paused) rig.output->pause();
            rig.output->close();
            EXPECT_EQ(rig.device->queued(), 0u);
            EXPECT_FALSE(rig.output->isOpen());
        }
        const auto calls = rig.device->callLog();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reset"), 2) << paused;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), 2) << paused;
    }
}

TEST(SoundOutput, StopAllSilencesEverySource) {
    AudioRig rig;
    ASSERT_TRUE(rig.output->open(2, 22050, true, AudioDeviceDefault));
    // Each source holds 200000 bytes, more than 45 buffers, so neither can run out by itself
    // before stopAll. One is registered with addSource and the other is known to the output just
    // through playEffect; both must be stopped.
    ScriptedSource known({std::vector<int16_t>(100000, 5)}, 1),
        unlisted({std::vector<int16_t>(100000, 5)}, 1);
    rig.output->addSource(known);
    // Moves the clock off zero, so that the start time of 0 checked below is not merely the
    // clock's first value.
    rig.output->advanceClock(1234);
    ASSERT_TRUE(rig.output->playEffect(&known, 1, false, 0));
    ASSERT_TRUE(rig.output->playEffect(&unlisted, 1, false, 0));
    rig.output->stopAll();
    for (const ScriptedSource* s : {&known, &unlisted}) {
        EXPECT_EQ(s->current, nullptr);
        EXPECT_EQ(s->nextPlaying, nullptr);
        EXPECT_EQ(s->startTime, 0u);
    }
    // Both start again as idle sources.
    EXPECT_TRUE(rig.output->playEffect(&known, 1, false, 1000000));
    EXPECT_TRUE(rig.output->playEffect(&unlisted, 1, false, 1000000));
    // The sources are declared after the rig and are destroyed before it, so the thread has to
    // stop here, while they still exist.
    rig.output->close();
}

} // namespace
} // namespace kax
