// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL audio device and the whole output on SDL's headless drivers: the disk driver writes
// every byte it pulls to a file, in real time.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/SoundOutput.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kax {
namespace {

// Counts the pulls and fills each with the next bytes of a sequence that never holds a zero.
struct Puller {
    std::atomic<uint32_t> pulls{0};
    uint64_t next = 0; // the device's thread's own
    static uint8_t byteAt(uint64_t i) { return uint8_t(1 + i % 251); }
    static void pull(void* self, uint8_t* out, uint32_t bytes) {
        auto* puller = static_cast<Puller*>(self);
        for (uint32_t i = 0; i < bytes; ++i) out[i] = byteAt(puller->next++);
        puller->pulls.fetch_add(1);
    }
};

TEST(SdlAudioDevice, PullsWhileOpenAndNotPausedOnBothHeadlessDrivers) {
    for (const char* driver : {"dummy", "disk"}) {
        TempDir dir;
        AudioDriver use(driver, dir.path() + "/out.raw");
        SdlAudioDevice device;
        for (AudioConversion conversion : {AudioConversion::Direct, AudioConversion::Converted}) {
            Puller puller;
            const Result<> opened =
                device.open(AudioDeviceDefault, {22050, 2}, conversion, &Puller::pull, &puller);
            ASSERT_TRUE(opened) << driver << ": " << opened.reason();
            EXPECT_TRUE(eventually([&] { return puller.pulls >= 3; })) << driver;

            // Paused, nothing is pulled; restarted, the pulls go on.
            ASSERT_TRUE(device.pause());
            const uint32_t paused = puller.pulls;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(puller.pulls, paused) << driver;
            ASSERT_TRUE(device.restart());
            EXPECT_TRUE(eventually([&] { return puller.pulls > paused; })) << driver;
            device.close();
            EXPECT_FALSE(device.isOpen());
        }
    }
}

TEST(SdlAudioDevice, EveryPulledByteReachesTheDiskDriverInOrder) {
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    Puller puller;
    {
        AudioDriver use("disk", file);
        SdlAudioDevice device;
        ASSERT_TRUE(
            device.open(AudioDeviceDefault, {22050, 2}, AudioConversion::Direct, &Puller::pull, &puller));
        ASSERT_TRUE(eventually([&] { return readFile(file).size() >= 3 * 4408; }));
        device.close();
    }
    // Before the first pull and while closing SDL may write silence of its own.
    const std::vector<uint8_t> written = readFile(file);
    const size_t lead = size_t(
        std::find_if(written.begin(), written.end(), [](uint8_t b) { return b != 0; }) - written.begin());
    EXPECT_TRUE(allZero(written.data(), lead));
    ASSERT_GE(written.size(), lead + puller.next);
    for (size_t i = 0; i < puller.next; ++i) ASSERT_EQ(written[lead + i], Puller::byteAt(i)) << i;
    EXPECT_TRUE(allZero(written.data() + lead + puller.next, written.size() - lead - puller.next));
}

TEST(SdlAudioDevice, UnknownDeviceNumbersFailAndTheOutputFallsBackToTheDefault) {
    AudioDriver use("dummy");
    const auto names = playbackDeviceNames();
    const int32_t missing = static_cast<int32_t>(names.size()) + 5;
    SdlAudioDevice device;
    Puller puller;
    const Result<> opened =
        device.open(missing, {22050, 2}, AudioConversion::Converted, &Puller::pull, &puller);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.reason(), "no playback device " + std::to_string(missing));

    SoundOutput output;
    EXPECT_TRUE(output.open(2, 22050, true, missing));
    output.close();
}

TEST(SdlAudioDevice, OutputOnTheDiskDriverWritesExactlyTheMixedBytes) {
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    std::vector<int16_t> tone(22050); // half a second of stereo, never a zero sample
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 2 ? 1 : -1) * int(1 + i % 997) * 31);
    ScriptedSource source({tone}, 1);
    {
        AudioDriver use("disk", file);
        SoundOutput output;
        ASSERT_TRUE(output.open(2, 22050, true, AudioDeviceDefault));
        output.addSource(source);
        ASSERT_TRUE(output.playEffect(&source, 1, false, 0));
        ASSERT_NE(waitForPlayed(file, pcmBytes(tone), 0, 2 * 4408), std::string::npos);
        output.close();
    }
    const std::vector<uint8_t> written = readFile(file);
    const auto expected = pcmBytes(tone);
    const auto at = std::search(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_NE(at, written.end());
    const size_t offset = size_t(at - written.begin());
    EXPECT_TRUE(allZero(written.data(), offset));
    EXPECT_TRUE(
        allZero(written.data() + offset + expected.size(), written.size() - offset - expected.size()));
    // The device may have played callbacks of silence before the first block was mixed.
    const size_t callbackBytes = 4 * size_t(SdlAudioDevice::callbackFrames(22050));
    bool atBoundary = false;
    for (size_t lead = 0; lead <= offset; lead += callbackBytes)
        atBoundary = atBoundary || (offset - lead) % 4408 == 0;
    EXPECT_TRUE(atBoundary) << "the source starts at a buffer boundary, not at " << offset;
}

} // namespace
} // namespace kax
