// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer with eight playing sources into one 50 ms stereo buffer at 22050 Hz, in both variants;
// and a real-time run of the whole output on SDL's disk driver, counting underruns.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"
#include "storage/DataSource.h"
#include "storage/MappedFile.h"
#include "tests/support/ScopedEnvironment.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kax {
namespace {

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

// One 50 ms block mixed per iteration, by hand.
void mixBench(benchmark::State& state, MixerVariant variant, Music music) {
    SoundOutput output(std::make_unique<NoDevice>());
    output.open(2, 22050, true, AudioDeviceDefault);
    Load load;
    if (!load.start(state, output, music)) return;
    output.useMixer(variant);
    output.setGroupShift(0, 3);
    std::vector<uint8_t> bytes(output.bufferBytes());
    for (auto _ : state) {
        output.mixBuffer(bytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()) * SourceCount);
    output.close();
}

void BM_MixBuffer_plain(benchmark::State& state) {
    mixBench(state, MixerVariant::Plain, Music::Without);
}
void BM_MixBuffer_packed(benchmark::State& state) {
    mixBench(state, MixerVariant::Packed, Music::Without);
}
BENCHMARK(BM_MixBuffer_plain)->Name("BM_MixBuffer/plain");
BENCHMARK(BM_MixBuffer_packed)->Name("BM_MixBuffer/packed");

// The work of the output thread for 50 ms of sound: the eight voices and the music decoding MP3.
void BM_MixBufferWithMusic(benchmark::State& state) {
    mixBench(state, MixerVariant::Packed, Music::With);
}
BENCHMARK(BM_MixBufferWithMusic)->Unit(benchmark::kMicrosecond);

// How long a start of an effect waits while another thread mixes blocks (eight voices and a looping
// music channel decoding MP3), one every 200 us: the 99th and 99.9th percentiles and the longest.
// A start must never wait for a decode.
void BM_PlayEffectWait(benchmark::State& state) {
    SoundOutput output(std::make_unique<NoDevice>());
    output.open(2, 22050, true, AudioDeviceDefault);
    Load load;
    if (!load.start(state, output, Music::With)) return;
    const std::vector<uint8_t> pcm(4408, 1);
    SoundSource effect;
    effect.setPcm(pcm);
    output.addSource(effect);

    std::atomic<bool> stop{false};
    std::thread mixing([&] {
        std::vector<uint8_t> block(output.bufferBytes());
        while (!stop.load()) {
            output.mixBuffer(block);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    using Clock = std::chrono::steady_clock;
    std::vector<double> waits; // microseconds
    waits.reserve(state.max_iterations);
    auto next = Clock::now();
    for (auto _ : state) {
        // One start every 20 us, so that about one in ten falls into a block being mixed.
        next += std::chrono::microseconds(20);
        while (Clock::now() < next) {
        }
        const auto start = Clock::now();
        output.playEffect(&effect, 1, false, 0);
        waits.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    stop.store(true);
    mixing.join();
    output.close();
    std::sort(waits.begin(), waits.end());
    state.counters["p99 us"] = waits[waits.size() * 99 / 100];
    state.counters["p99.9 us"] = waits[waits.size() * 999 / 1000];
    state.counters["worst us"] = waits.back();
}
BENCHMARK(BM_PlayEffectWait)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Real time on SDL's disk driver (KAX_BENCH_AUDIO_SECONDS, default 60): eight looping voices and
// a looping music channel decoding MP3 on the output thread. Every buffer must be ready in time.
void BM_OutputDiskRun(benchmark::State& state) {
    const char* secondsText = std::getenv("KAX_BENCH_AUDIO_SECONDS");
    const int seconds = secondsText != nullptr ? std::atoi(secondsText) : 60;
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", "/dev/null");
    for (auto _ : state) {
        SoundOutput output;
        if (Result<> opened = output.open(2, 22050, true, AudioDeviceDefault); !opened) {
            state.SkipWithError(opened.reason().c_str());
            break;
        }
        Load load;
        if (!load.start(state, output, Music::With)) break;
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        state.counters["underruns"] = output.underruns();
        output.close();
    }
}
BENCHMARK(BM_OutputDiskRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The SDL device, noting when its pull first hands the device a loud sample after arm().
class LoudnessWatch final : public AudioDevice {
public:
    using Clock = std::chrono::steady_clock;
    Result<> open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion,
                  PullCallback pull, void* context) override {
        pull_ = pull;
        context_ = context;
        return device_.open(deviceIndex, format, conversion, &LoudnessWatch::onPull, this);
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
        auto* watch = static_cast<LoudnessWatch*>(self);
        watch->pull_(watch->context_, out, bytes);
        for (uint32_t i = 0; i + 1 < bytes; i += 2) {
            if (std::abs(int16_t(out[i] | out[i + 1] << 8)) < 16000) continue;
            if (watch->heard_.load() == Clock::time_point{}) watch->heard_.store(Clock::now());
            return;
        }
    }

    SdlAudioDevice device_;
    PullCallback pull_ = nullptr;
    void* context_ = nullptr;
    std::atomic<Clock::time_point> heard_{};
};

// From playEffect to the device's pull taking the effect's first samples, on the SDL audio driver
// that the environment chooses (SDL_AUDIODRIVER; the disk driver into /dev/null without one), at
// 22050 Hz stereo: the median and the longest of 20 starts a random time apart. What the sound
// server adds after the pull is its own (for PulseAudio, `pactl list sink-inputs` shows it).
void BM_EffectLatency(benchmark::State& state) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    ScopedEnvironment driver("SDL_AUDIODRIVER", chosen != nullptr ? chosen : "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", "/dev/null");
    auto device = std::make_unique<LoudnessWatch>();
    LoudnessWatch& watch = *device;
    SoundOutput output(std::move(device));
    if (Result<> opened = output.open(2, 22050, true, AudioDeviceDefault); !opened) {
        state.SkipWithError(opened.reason().c_str());
        return;
    }
    const std::vector<int16_t> loud(2 * 441, 30000); // 20 ms
    SoundSource effect;
    effect.setPcm({reinterpret_cast<const uint8_t*>(loud.data()), loud.size() * 2});
    output.addSource(effect);
    std::mt19937 random(1);
    std::vector<double> latencies; // milliseconds
    for (auto _ : state) {
        // Long enough for the last effect to have left the ring and the device.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 50));
        watch.arm();
        const auto start = LoudnessWatch::Clock::now();
        output.playEffect(&effect, 1, false, 0);
        while (!watch.heard()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        latencies.push_back(std::chrono::duration<double, std::milli>(*watch.heard() - start).count());
    }
    output.close();
    std::sort(latencies.begin(), latencies.end());
    state.counters["median ms"] = latencies[latencies.size() / 2];
    state.counters["longest ms"] = latencies.back();
}
BENCHMARK(BM_EffectLatency)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing a playing output on SDL's dummy driver, as the game does when it ends: at most one
// buffer's time (50 ms at 22050 Hz).
void BM_OutputClose(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    for (auto _ : state) {
        state.PauseTiming();
        SoundOutput output;
        if (Result<> opened = output.open(2, rate, true, AudioDeviceDefault); !opened) {
            state.SkipWithError(opened.reason().c_str());
            break;
        }
        Voices voices(output);
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the device well under way
        state.ResumeTiming();
        output.close();
    }
    state.counters["buffer ms"] = 1000.0 * (soundBufferBytes(rate, true) / 4) / rate;
}
BENCHMARK(BM_OutputClose)
    ->Arg(11025)
    ->Arg(22050)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace kax
