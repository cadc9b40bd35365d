// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding speed of the game's MP3 decoder next to libmpg123 on the same bytes, as a real-time factor
// (seconds of audio decoded per second).

#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"
#include "tests/mp3/Mp3TestMedia.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifdef KAX_HAVE_MPG123
#include <mpg123.h>
#endif

namespace {

struct BenchFile {
    std::vector<uint8_t> bytes;
    double seconds = 0;
};

// Ten seconds of the test signal, encoded once per process: 0 is 44.1 kHz 128 kbit/s joint stereo,
// 1 is 22.05 kHz 64 kbit/s joint stereo (MPEG-2).
const BenchFile& benchFile(int which) {
    static BenchFile files[2];
    BenchFile& file = files[which];
    if (!file.bytes.empty()) return file;
    char folder[] = "/tmp/kax-mp3-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return file;
    const std::string wav = std::string(folder) + "/signal.wav";
    const std::string mp3 = std::string(folder) + "/signal.mp3";
    const uint32_t rate = which == 0 ? 44100 : 22050;
    const char* bitrate = which == 0 ? "128" : "64";
    if (kax::writeTestSignalWav(wav, rate, 2, 10.0) &&
        kax::encodeWithLame(wav, mp3, {"-b", bitrate, "-m", "j", "-t"}))
        file.bytes = kax::readWholeFile(mp3);
    std::remove(wav.c_str());
    std::remove(mp3.c_str());
    std::remove(folder);
    file.seconds = 10.0;
    return file;
}

// The benchmark's input, or null (and the benchmark marked skipped) when lame could not make it.
const BenchFile* benchInput(benchmark::State& state) {
    const BenchFile& file = benchFile(static_cast<int>(state.range(0)));
    if (!file.bytes.empty()) return &file;
    state.SkipWithError("lame could not make the input");
    return nullptr;
}

void reportRealTime(benchmark::State& state, const BenchFile& file) {
    state.counters["realtime"] =
        benchmark::Counter(file.seconds, benchmark::Counter::kIsIterationInvariantRate);
}

// The game's decoder over one file at the file's rate >> ratioShift; decode runs it from the first
// frame to the last.
class OurDecoder {
public:
    explicit OurDecoder(const BenchFile& file, int ratioShift = 0)
        : source_(file.bytes.data(), static_cast<uint32_t>(file.bytes.size())) {
        kax::initDecoderTables();
        rate_ = kax::mp3FirstFrameRate(source_) >> ratioShift;
    }
    void decode() {
        stream_->open(source_, true, rate_);
        while (!stream_->ended()) benchmark::DoNotOptimize(stream_->decodeFrame(pcm_).data());
        benchmark::ClobberMemory();
    }

private:
    kax::MemorySource source_;
    std::unique_ptr<kax::Mp3Stream> stream_ = std::make_unique<kax::Mp3Stream>(); // released before source_
    uint32_t rate_ = 0;
    int16_t pcm_[kax::Mp3StreamMaxFrameBytes / 2];
};

void BM_Mp3Decode(benchmark::State& state) {
    const BenchFile* file = benchInput(state);
    if (file == nullptr) return;
    OurDecoder ours(*file);
    for (auto _ : state) ours.decode();
    reportRealTime(state, *file);
}
BENCHMARK(BM_Mp3Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef KAX_HAVE_MPG123
// libmpg123 over one file, as its own optimised build decodes it; at half or a quarter of the
// file's rate with its own down-sampling (downSample 1 or 2).
class Mpg123Decoder {
public:
    explicit Mpg123Decoder(const BenchFile& file, int downSample = 0)
        : file_(file), handle_(mpg123_new(nullptr, nullptr)) {
        mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_param(handle_, MPG123_DOWN_SAMPLE, downSample, 0);
    }
    ~Mpg123Decoder() { mpg123_delete(handle_); }
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

    void decode() {
        mpg123_open_feed(handle_);
        mpg123_feed(handle_, file_.bytes.data(), file_.bytes.size());
        for (;;) {
            size_t done = 0;
            int status = mpg123_read(handle_, pcm_.data(), pcm_.size(), &done);
            benchmark::DoNotOptimize(pcm_.data());
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
        }
        mpg123_close(handle_);
    }

private:
    const BenchFile& file_;
    mpg123_handle* handle_;
    std::vector<unsigned char> pcm_ = std::vector<unsigned char>(65536);
};

void BM_Mp3DecodeMpg123(benchmark::State& state) {
    const BenchFile* file = benchInput(state);
    if (file == nullptr) return;
    Mpg123Decoder theirs(*file);
    for (auto _ : state) theirs.decode();
    reportRealTime(state, *file);
}
BENCHMARK(BM_Mp3DecodeMpg123)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double secondsOf(void (*run)(void*), void* decoder) {
    const auto start = std::chrono::steady_clock::now();
    run(decoder);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both decoders in turn within each iteration (a round), so that both see the same machine: on a
// shared machine whose speed drifts, separate benchmarks can disagree by more than the decoders do.
// The rounds alternate which decoder goes first. The counter "mpg123/ours" is the median over the
// rounds of libmpg123's time over ours (above 1 means ours is faster); "min_ratio" compares the
// fastest round of each, and "ours_rt" and "mpg123_rt" are the real-time factors of those rounds.
// The second argument is the ratio shift: 1 decodes to half the file's rate, ours with its 2:1
// routines and libmpg123 with its own 2:1 down-sampling.
void BM_Mp3DecodeRatio(benchmark::State& state) {
    const BenchFile* file = benchInput(state);
    if (file == nullptr) return;
    const int shift = static_cast<int>(state.range(1));
    OurDecoder ours(*file, shift);
    Mpg123Decoder theirs(*file, shift);
    auto runOurs = [](void* d) { static_cast<OurDecoder*>(d)->decode(); };
    auto runTheirs = [](void* d) { static_cast<Mpg123Decoder*>(d)->decode(); };
    std::vector<double> ratios;
    double ourBest = 1e9;
    double theirBest = 1e9;
    bool oursFirst = true;
    for (auto _ : state) {
        double ourSeconds;
        double theirSeconds;
        if (oursFirst) {
            ourSeconds = secondsOf(runOurs, &ours);
            theirSeconds = secondsOf(runTheirs, &theirs);
        } else {
            theirSeconds = secondsOf(runTheirs, &theirs);
            ourSeconds = secondsOf(runOurs, &ours);
        }
        oursFirst = !oursFirst;
        ratios.push_back(theirSeconds / ourSeconds);
        ourBest = std::min(ourBest, ourSeconds);
        theirBest = std::min(theirBest, theirSeconds);
    }
    state.counters["mpg123/ours"] = median(ratios);
    state.counters["min_ratio"] = theirBest / ourBest;
    state.counters["ours_rt"] = file->seconds / ourBest;
    state.counters["mpg123_rt"] = file->seconds / theirBest;
}
BENCHMARK(BM_Mp3DecodeRatio)
    ->ArgNames({"file", "shift"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
