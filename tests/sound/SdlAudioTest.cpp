// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL audio device and the whole output on SDL's headless drivers: the disk driver writes
// every byte it is given to a file, in real time.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/SoundOutput.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kax {
namespace {

// Plays known bytes through SdlAudioDevice, alone and under SoundOutput, and checks both the
// buffers handed back and the bytes that reach the disk driver's file. The device reports each
// finished buffer through a callback with a context pointer; one test counts these calls and
// another records their order, and both guard their state because the calls can come from another
// thread. The driver is chosen before a device or output is created and is kept until after it is
// destroyed. A file is read in full once the device or output has closed, and the expected bytes
// must then appear unbroken, with nothing but zeros around them.
struct Counter {
    std::atomic<uint32_t> done{0};
    static void notice(void* self, AudioBuffer*) { static_cast<Counter*>(self)->done.fetch_add(1); }
};

TEST(SdlAudioDevice, PlaysQueuedBuffersAndHandsThemBackOnBothHeadlessDrivers) {
    for (const char* driver : {"dummy", "disk"}) {
        TempDir dir;
        AudioDriver use(driver, dir.path() + "/out.raw");
        SdlAudioDevice device;
        Counter counter;
        // The same device object is opened twice, so close must leave it ready for another open.
        for (AudioConversion conversion : {AudioConversion::Direct, AudioConversion::Converted}) {
            ASSERT_TRUE(device.open(AudioDeviceDefault, {22050, 2}, conversion, &Counter::notice, &counter))
                << driver << ": " << device.lastError();
            counter.done = 0;
            // Three buffers of 4408 bytes share one block, at offsets 0, 4408 and 8816. The block
            // has to stay alive until the device has handed them all back.
            std::vector<uint8_t> bytes(3 * 4408, 1);
            AudioBuffer buffers[3] = {
                {bytes.data(), 4408}, {bytes.data() + 4408, 4408}, {bytes.data() + 8816, 4408}};
            for (AudioBuffer& b : buffers) ASSERT_TRUE(device.write(&b));
            EXPECT_TRUE(eventually([&] { return counter.done >= 3; })) << driver;
            // The wait ends at three or more, so the exact comparison catches a buffer that is
            // handed back twice.
            EXPECT_EQ(counter.done, 3u) << driver;

            // Paused, nothing plays; reset returns what is queued at once.
            ASSERT_TRUE(device.pause());
            counter.done = 0;
            for (AudioBuffer& b : buffers) ASSERT_TRUE(device.write(&b));
            // The three buffers last about 150 ms (3 * 1102 frames at 22050 Hz), so 200 ms would
            // be enough for them to come back if the pause did not hold.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(counter.done, 0u) << driver;
            device.reset();
            // There is no wait before this check: the buffers must have been handed back by the
            // time reset returns.
            EXPECT_EQ(counter.done, 3u) << driver;
            ASSERT_TRUE(device.restart());
            device.close();
            EXPECT_FALSE(device.isOpen());
        }
    }
}

// Buffers that do not match SDL's callback size are split across callbacks and come back in order.
TEST(SdlAudioDevice, BuffersOfAnySizeReachTheStreamInOrder) {
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    struct Order {
        std::mutex lock;
        std::vector<AudioBuffer*> done;
        static void notice(void* self, AudioBuffer* b) {
            auto* order = static_cast<Order*>(self);
            std::lock_guard<std::mutex> hold(order->lock);
            order->done.push_back(b);
        }
    } order;
    // 7002 bytes are 1750 stereo frames and half of another, which the 2-byte buffer completes, so
    // a frame is split between two buffers. The total of 15412 bytes is a whole number of frames
    // again.
    const uint32_t lengths[] = {1000, 3000, 7002, 2, 4408};
    std::vector<std::vector<uint8_t>> data;
    std::vector<AudioBuffer> buffers;
    std::vector<uint8_t> expected;
    for (uint32_t length : lengths) {
        std::vector<uint8_t> bytes(length);
        // The bytes run from 1 to 251 and are never zero, so they can't be mistaken for silence.
        // Adding the length shifts the pattern from buffer to buffer: the first byte is 248 for
        // 1000 bytes and 240 for 3000.
        for (uint32_t i = 0; i < length; ++i) bytes[i] = uint8_t(1 + (i + length) % 251);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        data.push_back(std::move(bytes));
    }
    // Built once data has stopped growing, as each buffer points into its vector. The buffers
    // vector must not grow after the writes either, since the device holds the addresses of its
    // elements and the order check compares them.
    for (auto& bytes : data) buffers.push_back({bytes.data(), uint32_t(bytes.size())});
    {
        AudioDriver use("disk", file);
        SdlAudioDevice device;
        ASSERT_TRUE(
            device.open(AudioDeviceDefault, {22050, 2}, AudioConversion::Direct, &Order::notice, &order));
        // Queued while paused, so that no callback can fall between two writes and play the
        // first buffers alone, with silence after them.
        ASSERT_TRUE(device.pause());
        for (AudioBuffer& b : buffers) ASSERT_TRUE(device.write(&b));
        ASSERT_TRUE(device.restart());
        ASSERT_NE(waitForPlayed(file, expected, 0, 2 * 4408), std::string::npos);
        EXPECT_GE(device.underruns(), 1u) << "the queue ran dry after the last buffer";
        device.close();
    }
    {
        std::lock_guard<std::mutex> hold(order.lock);
        ASSERT_EQ(order.done.size(), buffers.size());
        for (size_t i = 0; i < buffers.size(); ++i) EXPECT_EQ(order.done[i], &buffers[i]);
    }
    const std::vector<uint8_t> written = readFile(file);
    const auto at = std::search(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_NE(at, written.end());
    // With zeros on both sides of the single match, no part of the data can have been played twice
    // or out of place.
    EXPECT_TRUE(std::all_of(written.begin(), at, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(
        std::all_of(at + std::ptrdiff_t(expected.size()), written.end(), [](uint8_t b) { return b == 0; }));
}

TEST(SdlAudioDevice, UnknownDeviceNumbersFailAndTheOutputFallsBackToTheDefault) {
    AudioDriver use("dummy");
    const auto names = playbackDeviceNames();
    // Lies beyond the end of the list of names, however many devices the driver reports.
    const int32_t missing = static_cast<int32_t>(names.size()) + 5;
    SdlAudioDevice device;
    Counter counter;
    EXPECT_FALSE(device.open(missing, {22050, 2}, AudioConversion::Converted, &Counter::notice, &counter));
    EXPECT_FALSE(device.lastError().empty());

    SoundOutput output;
    // The output is given the same missing number, yet opens, because it goes on to the default
    // device when the requested one fails.
    EXPECT_TRUE(output.open(2, 22050, true, missing));
    output.close();
}

TEST(SdlAudioDevice, OutputOnTheDiskDriverWritesExactlyTheMixedBytes) {
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    std::vector<int16_t> tone(22050); // half a second of stereo, never a zero sample
    // Left samples are negative and right ones positive, so swapped channels would not match: the
    // first frame is -31, 62. The largest value is 997 * 31 = 30907, which still fits 16 bits.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 2 ? 1 : -1) * int(1 + i % 997) * 31);
    // Declared outside the block, so it outlives the output whose thread reads it.
    ScriptedSource source({tone}, 1);
    {
        AudioDriver use("disk", file);
        SoundOutput output;
        ASSERT_TRUE(output.open(2, 22050, true, AudioDeviceDefault));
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
    // The device may have played a few callbacks of silence before the first buffer was queued.
    const size_t callbackBytes = 4 * size_t(SdlAudioDevice::callbackFrames(22050));
    bool atBoundary = false;
    // Takes off 0 to 8 callbacks of leading silence and asks whether a whole number of 4408-byte
    // buffers remains. An offset of one callback plus 17632 passes at the second step, as 17632 is
    // four buffers. The test lead <= offset keeps the unsigned subtraction from wrapping.
    for (size_t lead = 0; lead <= offset && lead <= 8 * callbackBytes; lead += callbackBytes)
        atBoundary = atBoundary || (offset - lead) % 4408 == 0;
    EXPECT_TRUE(atBoundary) << "the source starts at a buffer boundary, not at " << offset;
}

} // namespace
} // namespace kax
