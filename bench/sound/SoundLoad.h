// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sound benchmarks play and the devices they play it on.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"
#include "storage/DataSource.h"
#include "storage/MappedFile.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kax {

// Refuses to open: the output stays without a thread and the benchmark drives the mixer.
class NoDevice final : public AudioDevice {
public:
    Result<> open(int32_t, const AudioFormat&, AudioConversion, PullCallback, void*) override {
        return Failure{"mixing by hand"};
    }
    bool pause() override { return false; }
    bool restart() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
};

constexpr uint32_t SourceCount = 8;

// Looping voices over a second of random stereo samples each, of slightly different lengths.
struct Voices {
    explicit Voices(SoundOutput& output) {
        std::mt19937 random(1);
        for (uint32_t k = 0; k < SourceCount; ++k) {
            pcm[k].resize(22050 * 4 + 2 * k);
            for (auto& b : pcm[k]) b = uint8_t(random());
            voices[k].setPcm(pcm[k]);
            voices[k].setGroup(k % 2);
            output.addSource(voices[k]);
            output.playEffect(&voices[k], 1, true, 0);
        }
    }
    std::vector<uint8_t> pcm[SourceCount];
    SoundSource voices[SourceCount];
};

enum class Music { Without, With };

// The output's load in the game: the eight voices and, with music, a looping music channel that
// decodes the MP3 fixture as the mixer asks for it.
class Load {
public:
    // Starts the load on an output open at 22050 Hz stereo (or mixing by hand); false, with the
    // benchmark skipped, when the fixture is missing.
    bool start(benchmark::State& state, SoundOutput& output, Music music) {
        if (music == Music::With &&
            !file_.open(std::string(KAX_SOURCE_DIR) + "/tests/sound/fixtures/tone-stereo.mp3")) {
            state.SkipWithError("no MP3 fixture");
            return false;
        }
        voices_ = std::make_unique<Voices>(output);
        if (music == Music::Without) return true;
        ArchiveEntry entry;
        entry.data = file_.view();
        entry.dataSize = file_.size();
        music_->prepare(entry, true, 22050);
        output.addSource(*music_);
        output.startChannel(*music_, true, 0);
        return true;
    }

private:
    MappedFile file_;
    std::unique_ptr<Voices> voices_;
    std::unique_ptr<MusicChannel> music_ = std::make_unique<MusicChannel>();
};

// The SDL device, tapped: it notes when a pull first hands the device a loud sample after arm(),
// and keeps a copy of every pulled byte while keep() allows.
class TappedDevice final : public AudioDevice {
public:
    using Clock = std::chrono::steady_clock;
    // Room for bytes of copies, taken before the device opens (a pull allocates nothing).
    void keep(size_t bytes) { kept_.reserve(bytes); }
    // What was pulled (once the device is closed).
    const std::vector<uint8_t>& kept() const { return kept_; }
    Result<> open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                  PullCallback pull, void* context) override {
        pull_ = pull;
        context_ = context;
        return device_.open(deviceIndex, format, conversion, &TappedDevice::onPull, this);
    }
    bool pause() override { return device_.pause(); }
    bool restart() override { return device_.restart(); }
    void close() override { device_.close(); }
    bool isOpen() const override { return device_.isOpen(); }

    void arm() { heard_.store(Clock::time_point{}); }
    // The time of the first loud pull since arm(), once there was one.
    std::optional<Clock::time_point> heard() const {
        const Clock::time_point at = heard_.load();
        return at == Clock::time_point{} ? std::nullopt : std::optional(at);
    }

private:
    static void onPull(void* self, uint8_t* out, uint32_t bytes) {
        auto* tap = static_cast<TappedDevice*>(self);
        tap->pull_(tap->context_, out, bytes);
        if (tap->kept_.size() + bytes <= tap->kept_.capacity())
            tap->kept_.insert(tap->kept_.end(), out, out + bytes);
        for (uint32_t i = 0; i + 1 < bytes; i += 2) {
            if (std::abs(int16_t(out[i] | out[i + 1] << 8)) < 16000) continue;
            if (tap->heard_.load() == Clock::time_point{}) tap->heard_.store(Clock::now());
            return;
        }
    }

    SdlAudioDevice device_;
    PullCallback pull_ = nullptr;
    void* context_ = nullptr;
    std::atomic<Clock::time_point> heard_{};
    std::vector<uint8_t> kept_;
};

} // namespace kax
