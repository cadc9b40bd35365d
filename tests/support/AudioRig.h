// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound output in tests, two ways. On a fake device: it records every call, opens only where
// the test allows it and pulls a block of the output when the test says so, on the test's thread,
// copying out the bytes it "played". On SDL's disk driver: choosing it, and waiting until given
// samples have reached its file (it plays in real time, and a loaded machine may run late).

#include "platform/audio/AudioDevice.h"
#include "sound/SoundOutput.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScopedEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kax {

class FakeAudioDevice final : public AudioDevice {
public:
    struct OpenCall {
        int32_t deviceIndex;
        AudioConversion conversion;
        bool operator==(const OpenCall&) const = default;
    };
    using OpenRule = std::function<bool(int32_t deviceIndex, AudioConversion conversion)>;

    static bool opensAny(int32_t, AudioConversion) { return true; }
    explicit FakeAudioDevice(OpenRule rule = opensAny) : rule_(std::move(rule)) {}

    Result<> open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                  PullCallback pull, void* context) override {
        opens.push_back({deviceIndex, conversion});
        if (!rule_(deviceIndex, conversion)) return Failure{"refused"};
        open_ = true;
        format_ = format;
        pull_ = pull;
        context_ = context;
        return {};
    }
    bool pause() override {
        calls.push_back("pause");
        return true;
    }
    bool restart() override {
        calls.push_back("restart");
        return true;
    }
    void close() override {
        calls.push_back("close");
        open_ = false;
    }
    bool isOpen() const override { return open_; }

    // Pulls one of the output's 50 ms blocks and appends it to played; false while closed.
    bool playOne() {
        if (!open_) return false;
        std::vector<uint8_t> block(soundBufferBytes(format_.sampleRate, format_.channels == 2));
        pull_(context_, block.data(), uint32_t(block.size()));
        played.insert(played.end(), block.begin(), block.end());
        return true;
    }
    AudioFormat format() const { return format_; }

    // All of it is the test thread's: the output calls the device only from the thread that opens,
    // pauses and closes it, and the test pulls on that thread too.
    std::vector<OpenCall> opens;
    std::vector<std::string> calls;
    std::vector<uint8_t> played;

private:
    OpenRule rule_;
    bool open_ = false;
    AudioFormat format_;
    PullCallback pull_ = nullptr;
    void* context_ = nullptr;
};

// A sound output on a fake device that the test reaches through device.
struct AudioRig {
    explicit AudioRig(FakeAudioDevice::OpenRule rule = FakeAudioDevice::opensAny) {
        auto owned = std::make_unique<FakeAudioDevice>(std::move(rule));
        device = owned.get();
        output = std::make_unique<SoundOutput>(std::move(owned));
    }
    // An output whose device refuses to open: the failed open leaves the groups and the buffer size
    // set up and starts no output thread, so the test calls the mixer itself.
    static AudioRig mixingByHand() {
        AudioRig rig([](int32_t, AudioConversion) { return false; });
        EXPECT_FALSE(rig.output->open(2, 22050, true, AudioDeviceDefault));
        return rig;
    }

    // Waits until the output thread has mixed count blocks since open; false only when that
    // never comes (TestPatience).
    bool waitForBlocks(uint64_t count) const {
        return eventually([&] { return output->mixedBytes() >= count * output->bufferBytes(); });
    }

    FakeAudioDevice* device;
    std::unique_ptr<SoundOutput> output;
};

// Selects an SDL audio driver for the scope (SDL reads it when its audio starts), and the disk
// driver's file when one is given.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver, const std::string& file = "")
        : driver_("SDL_AUDIODRIVER", driver) {
        if (!file.empty()) file_.emplace("SDL_DISKAUDIOFILE", file);
    }

private:
    ScopedEnvironment driver_;
    std::optional<ScopedEnvironment> file_;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The offset of bytes in the file at or after from, once trailing more bytes stand behind them;
// std::string::npos when that never happens (TestPatience).
inline size_t waitForPlayed(const std::string& path, const std::vector<uint8_t>& bytes, size_t from,
                            size_t trailing) {
    size_t offset = std::string::npos;
    eventually([&] {
        const std::vector<uint8_t> written = readFile(path);
        if (written.size() <= from) return false;
        const auto at =
            std::search(written.begin() + std::ptrdiff_t(from), written.end(), bytes.begin(), bytes.end());
        if (at == written.end() || written.size() < size_t(at - written.begin()) + bytes.size() + trailing)
            return false;
        offset = size_t(at - written.begin());
        return true;
    });
    return offset;
}

inline bool allZero(const uint8_t* p, size_t n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

} // namespace kax
