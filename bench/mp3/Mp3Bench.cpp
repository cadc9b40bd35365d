// Decoding speed of the game's MP3 decoder next to libmpg123 on the same bytes, as a real-time factor
// (seconds of audio decoded per second).

#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"
#include "tests/mp3/Mp3TestMedia.h"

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

// One whole decode of the file with the game's decoder.
void decodeWithOurs(kax::Mp3Stream& stream, kax::MemorySource& source, uint32_t rate) {
    int16_t pcm[kax::Mp3StreamMaxFrameBytes / 2];
    stream.open(source, true, rate);
    uint32_t bytes = 0;
    while (stream.decodeFrame(pcm, bytes)) benchmark::DoNotOptimize(pcm);
    benchmark::ClobberMemory();
}

void BM_Mp3Decode(benchmark::State& state) {
    const BenchFile& file = benchFile(static_cast<int>(state.range(0)));
    if (file.bytes.empty()) {
        state.SkipWithError("lame could not make the input");
        return;
    }
    kax::initDecoderTables();
    kax::MemorySource source(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    auto stream = std::make_unique<kax::Mp3Stream>(); // released before the source it maps
    const uint32_t rate = kax::mp3FirstFrameRate(source);
    for (auto _ : state) decodeWithOurs(*stream, source, rate);
    state.counters["realtime"] =
        benchmark::Counter(file.seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mp3Decode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef KAX_HAVE_MPG123
// One whole decode of the file with libmpg123.
void decodeWithMpg123(mpg123_handle* handle, const BenchFile& file, std::vector<unsigned char>& pcm) {
    mpg123_open_feed(handle);
    mpg123_feed(handle, file.bytes.data(), file.bytes.size());
    for (;;) {
        size_t done = 0;
        int status = mpg123_read(handle, pcm.data(), pcm.size(), &done);
        benchmark::DoNotOptimize(pcm.data());
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
    }
    mpg123_close(handle);
}

mpg123_handle* newMpg123() {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    return handle;
}

void BM_Mp3DecodeMpg123(benchmark::State& state) {
    const BenchFile& file = benchFile(static_cast<int>(state.range(0)));
    if (file.bytes.empty()) {
        state.SkipWithError("lame could not make the input");
        return;
    }
    mpg123_handle* handle = newMpg123();
    std::vector<unsigned char> pcm(65536);
    for (auto _ : state) decodeWithMpg123(handle, file, pcm);
    mpg123_delete(handle);
    state.counters["realtime"] =
        benchmark::Counter(file.seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mp3DecodeMpg123)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both decoders in turn within each iteration, so that both see the same machine: on a shared
// machine whose speed drifts, separate benchmarks can disagree by more than the decoders do. The
// counter "mpg123/ours" is libmpg123's time over ours: above 1 means ours is faster.
void BM_Mp3DecodeRatio(benchmark::State& state) {
    const BenchFile& file = benchFile(static_cast<int>(state.range(0)));
    if (file.bytes.empty()) {
        state.SkipWithError("lame could not make the input");
        return;
    }
    kax::initDecoderTables();
    kax::MemorySource source(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
    auto stream = std::make_unique<kax::Mp3Stream>();
    const uint32_t rate = kax::mp3FirstFrameRate(source);
    mpg123_handle* handle = newMpg123();
    std::vector<unsigned char> pcm(65536);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        decodeWithOurs(*stream, source, rate);
        auto middle = std::chrono::steady_clock::now();
        decodeWithMpg123(handle, file, pcm);
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        theirs += std::chrono::duration<double>(end - middle).count();
    }
    mpg123_delete(handle);
    state.counters["mpg123/ours"] = ours > 0 ? theirs / ours : 0;
}
BENCHMARK(BM_Mp3DecodeRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace
