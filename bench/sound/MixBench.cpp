// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer with eight playing sources into one 50 ms stereo buffer at 22050 Hz, in both variants;
// the wait of an effect's start while music decodes; real-time runs of the whole output on SDL's
// drivers: underruns, the latency of an effect and the close.

#include "bench/sound/SoundLoad.h"
#include "sound/SoundOutput.h"
#include "tests/support/ScopedEnvironment.h"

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

// From playEffect to the device's pull taking the effect's first samples, on the SDL audio driver
// that the environment chooses (SDL_AUDIODRIVER; the disk driver into /dev/null without one), at
// 22050 Hz stereo: the median and the longest of 20 starts a random time apart. What the sound
// server adds after the pull is its own (for PulseAudio, `pactl list sink-inputs` shows it).
void BM_EffectLatency(benchmark::State& state) {
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    ScopedEnvironment driver("SDL_AUDIODRIVER", chosen != nullptr ? chosen : "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", "/dev/null");
    auto device = std::make_unique<TappedDevice>();
    TappedDevice& tap = *device;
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
        tap.arm();
        const auto start = TappedDevice::Clock::now();
        output.playEffect(&effect, 1, false, 0);
        while (!tap.heard()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        latencies.push_back(std::chrono::duration<double, std::milli>(*tap.heard() - start).count());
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
