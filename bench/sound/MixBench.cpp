// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer with eight playing sources into one 50 ms stereo buffer at 22050 Hz, in both variants;
// and a real-time run of the whole output on SDL's disk driver, counting underruns.

#include "platform/audio/SdlAudioDevice.h"
#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"
#include "storage/DataSource.h"
#include "storage/MappedFile.h"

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
    bool open(int32_t, const AudioFormat&, AudioConversion, DoneCallback, void*) override { return false; }
    bool write(AudioBuffer*) override { return false; }
    bool pause() override { return false; }
    bool restart() override { return false; }
    void reset() override {}
    void close() override {}
    bool isOpen() const override { return false; }
};

constexpr uint32_t SourceCount = 8;

// Looping voices over a second of random stereo samples each, started at different points.
struct Voices {
    explicit Voices(SoundOutput& output) {
        std::mt19937 random(1);
        for (uint32_t k = 0; k < SourceCount; ++k) {
            pcm[k].resize(22050 * 4 + 2 * k); // different lengths: windows end at different places
            for (auto& b : pcm[k]) b = uint8_t(random());
            voices[k].start = pcm[k].data();
            voices[k].end = pcm[k].data() + pcm[k].size();
            voices[k].group = k % 2;
            output.addSource(voices[k]);
            output.playEffect(&voices[k], 1, true, 0);
            voices[k].current = voices[k].start + 4 * 1000 * k;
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
    AudioBuffer buffer{bytes.data(), output.bufferBytes()};
    for (auto _ : state) {
        output.mixBuffer(buffer);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * buffer.length * SourceCount);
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
    AudioBuffer buffer{bytes.data(), output.bufferBytes()};
    for (auto _ : state) {
        output.mixBuffer(buffer);
        benchmark::DoNotOptimize(bytes.data());
    }
    output.close();
}
BENCHMARK(BM_MixBufferWithMusic)->Unit(benchmark::kMicrosecond);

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
        auto owned = std::make_unique<SdlAudioDevice>();
        SdlAudioDevice* device = owned.get();
        SoundOutput output(std::move(owned));
        if (!output.open(2, 22050, true, AudioDeviceDefault)) {
            state.SkipWithError(device->lastError().c_str());
            break;
        }
        Voices voices(output);
        MusicChannel channel;
        ArchiveEntry entry;
        entry.data = file.view();
        entry.dataSize = file.size();
        channel.prepare(entry, true, 22050);
        output.addSource(channel);
        output.startChannel(channel, true, 0);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        state.counters["underruns"] = device->underruns();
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
        auto owned = std::make_unique<SdlAudioDevice>();
        SdlAudioDevice* device = owned.get();
        SoundOutput output(std::move(owned));
        if (!output.open(2, rate, true, AudioDeviceDefault)) {
            state.SkipWithError(device->lastError().c_str());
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
