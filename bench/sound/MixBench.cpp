// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer with eight playing sources into one 50 ms stereo buffer at 22050 Hz, in both variants;
// and a real-time run of the whole output on SDL's disk driver, counting underruns.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"
#include "storage/DataSource.h"
#include "storage/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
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

void mixBench(benchmark::State& state, MixerVariant variant) {
    SoundOutput output(std::make_unique<NoDevice>());
    output.open(2, 22050, true, AudioDeviceDefault);
    output.useMixer(variant);
    output.setGroupShift(0, 3);
    Voices voices(output);
    std::vector<uint8_t> bytes(output.bufferBytes());
    for (auto _ : state) {
        output.mixBuffer(bytes);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()) * SourceCount);
}

void BM_MixBuffer_plain(benchmark::State& state) {
    mixBench(state, MixerVariant::Plain);
}
void BM_MixBuffer_packed(benchmark::State& state) {
    mixBench(state, MixerVariant::Packed);
}
BENCHMARK(BM_MixBuffer_plain)->Name("BM_MixBuffer/plain");
BENCHMARK(BM_MixBuffer_packed)->Name("BM_MixBuffer/packed");

// One buffer with the eight voices and a looping music channel that decodes MP3 as it goes: the
// work of the output thread for 50 ms of sound.
void BM_MixBufferWithMusic(benchmark::State& state) {
    MappedFile file;
    if (!file.open(std::string(KAX_SOURCE_DIR) + "/tests/sound/fixtures/tone-stereo.mp3")) {
        state.SkipWithError("no MP3 fixture");
        return;
    }
    SoundOutput output(std::make_unique<NoDevice>());
    output.open(2, 22050, true, AudioDeviceDefault);
    Voices voices(output);
    auto channel = std::make_unique<MusicChannel>();
    ArchiveEntry entry;
    entry.data = file.view();
    entry.dataSize = file.size();
    channel->prepare(entry, true, 22050);
    output.addSource(*channel);
    output.startChannel(*channel, true, 0);
    std::vector<uint8_t> bytes(output.bufferBytes());
    for (auto _ : state) {
        output.mixBuffer(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    output.close();
}
BENCHMARK(BM_MixBufferWithMusic)->Unit(benchmark::kMicrosecond);

// How long a start of an effect waits while another thread mixes blocks (eight voices and a looping
// music channel decoding MP3), one every 200 us: the 99th and 99.9th percentiles and the longest.
// A start must never wait for a decode.
void BM_PlayEffectWait(benchmark::State& state) {
    MappedFile file;
    if (!file.open(std::string(KAX_SOURCE_DIR) + "/tests/sound/fixtures/tone-stereo.mp3")) {
        state.SkipWithError("no MP3 fixture");
        return;
    }
    SoundOutput output(std::make_unique<NoDevice>());
    output.open(2, 22050, true, AudioDeviceDefault);
    Voices voices(output);
    auto channel = std::make_unique<MusicChannel>();
    ArchiveEntry entry;
    entry.data = file.view();
    entry.dataSize = file.size();
    channel->prepare(entry, true, 22050);
    output.addSource(*channel);
    output.startChannel(*channel, true, 0);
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
    const std::string music = std::string(KAX_SOURCE_DIR) + "/tests/sound/fixtures/tone-stereo.mp3";
    MappedFile file;
    if (!file.open(music)) {
        state.SkipWithError("no MP3 fixture");
        return;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    for (auto _ : state) {
        SoundOutput output;
        if (Result<> opened = output.open(2, 22050, true, AudioDeviceDefault); !opened) {
            state.SkipWithError(opened.reason().c_str());
            break;
        }
        Voices voices(output);
        auto channel = std::make_unique<MusicChannel>();
        ArchiveEntry entry;
        entry.data = file.view();
        entry.dataSize = file.size();
        channel->prepare(entry, true, 22050);
        output.addSource(*channel);
        output.startChannel(*channel, true, 0);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        state.counters["underruns"] = output.underruns();
        output.close();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
BENCHMARK(BM_OutputDiskRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Closing a playing output on SDL's dummy driver, as the game does when it ends: at most one
// buffer's time (50 ms at 22050 Hz).
void BM_OutputClose(benchmark::State& state) {
    const uint32_t rate = uint32_t(state.range(0));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
