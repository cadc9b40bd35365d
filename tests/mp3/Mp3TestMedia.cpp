// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mp3/Mp3TestMedia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

#ifdef KAX_HAVE_MPG123
#include <mpg123.h>
#endif

// Makes the inputs for the MP3 tests and the means to judge their results. A synthetic signal goes
// to a WAV file, lame turns that into an MP3 as a child process, and the MP3 is then decoded
// twice, by Mp3Stream and by libmpg123, for a sample-by-sample comparison. Both decodes end as
// interleaved 16-bit samples so that they can be compared directly. Failures come back as false,
// -1 or empty data, which leaves the caller to fail or skip its test.
extern char** environ;

namespace kax {

namespace {

// Lowest byte first, as WAV fields need: 176436 in 4 bytes gives 34 B1 02 00 in hex. With 2 bytes
// the upper half of the value is dropped.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

bool writeTestSignalWav(const std::string& path, uint32_t rate, int channels, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> wav;
    const uint32_t dataBytes = frames * channels * 2;
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes, so 36 header bytes remain before the samples. One
    // second of 44100 Hz stereo has 176400 data bytes and stores 176436 here.
    putLe(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(wav, 16, 4);
    putLe(wav, 1, 2);
    putLe(wav, channels, 2);
    putLe(wav, rate, 4);
    putLe(wav, rate * channels * 2, 4);
    putLe(wav, channels * 2, 2);
    putLe(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    putLe(wav, dataBytes, 4);
    // A fixed seed and unsigned wraparound give the same noise on each run.
    uint32_t noise = 12345;
    const double pi = 3.14159265358979323846;
    double phase[4] = {0, 0, 0, 0};
    for (uint32_t n = 0; n < frames; ++n) {
        double t = static_cast<double>(n) / rate;
        // Rises one octave a second from 220 Hz, reaching 880 Hz at t = 2, and drops back to 220
        // Hz at t = 3.
        double f0 = 220.0 * std::pow(2.0, std::fmod(t, 3.0));
        double freq[4] = {f0, f0 * 1.5, 2000.0 + 1500.0 * std::sin(t), rate * 0.3};
        // Phases are summed step by step because the frequencies change. Computing sin(2 * pi * f
        // * t) from the current frequency would bend the pitch and jump at the drop.
        for (int k = 0; k < 4; ++k) phase[k] += 2 * pi * freq[k] / rate;
        double tremolo = 0.6 + 0.4 * std::sin(2 * pi * 0.7 * t);
        double clickTime = std::fmod(t, 0.5);
        // A burst at the start of each half second that decays to about 0.0025 of its height
        // within 4 ms.
        double click = clickTime < 0.004 ? std::exp(-clickTime * 1500.0) : 0.0;
        for (int ch = 0; ch < channels; ++ch) {
            // Advanced once per channel, so left and right get different noise.
            noise = noise * 1664525u + 1013904223u;
            double white = (static_cast<double>(noise >> 8) / 16777216.0) - 0.5;
            double v = 0.3 * std::sin(phase[0] + ch * 0.5) * tremolo +
                       0.15 * std::sin(phase[1]) * (ch ? 0.5 : 1.0) +
                       0.08 * std::sin(phase[2] * (ch ? 1.01 : 1.0)) + 0.02 * std::sin(phase[3]) +
                       0.03 * white + 0.5 * click * white * 2;
            // The parts of v add up to at most 1.065 and the factor 0.8 brings that to about 0.85,
            // so the sample fits 16 bits without clamping.
            int32_t sample = static_cast<int32_t>(std::lround(v * 32767.0 * 0.8));
            putLe(wav, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(sample))), 2);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return static_cast<bool>(file);
}

int runProgram(const std::vector<std::string>& args, const std::string& outputPath) {
    // argv needs writable char pointers. They point into copy, which must stay unchanged until the
    // spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status and counts as -1, like a failed spawn.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool encodeWithLame(const std::string& wavPath, const std::string& mp3Path,
                    const std::vector<std::string>& options) {
    std::vector<std::string> args = {"lame", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(wavPath);
    args.push_back(mp3Path);
    return runProgram(args, "/dev/null") == 0;
}

std::string mp3DataPath(const std::string& name) {
    return std::string(KAX_SOURCE_DIR) + "/tests/data/mp3/" + name;
}

bool haveMp3Data(const std::string& folder) {
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return std::filesystem::is_directory(mp3DataPath(folder), error);
}

const char* const Mp3ConformanceDataMissing =
    "the MP3 conformance streams (tests/data/mp3/iso11172-4, mpeg2, robustness) are not in this source "
    "tree: they come with the development repository only, as no terms for redistributing them are known";

std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

OwnDecode decodeWithMp3Stream(const std::vector<uint8_t>& file, bool stereoOut, int ratioShift,
                              size_t maxCalls) {
    OwnDecode result;
    initDecoderTables();
    MemorySource source(file.data(), static_cast<uint32_t>(file.size()));
    uint32_t rate = mp3FirstFrameRate(source);
    if (rate == 0) rate = 44100;
    auto stream = std::make_unique<Mp3Stream>();
    stream->open(source, stereoOut, rate >> ratioShift);
    int16_t pcm[Mp3StreamMaxFrameBytes / 2];
    while (!stream->ended() && result.frameBytes.size() < maxCalls) {
        const std::span<const int16_t> samples = stream->decodeFrame(pcm);
        // A call that yields no samples still adds a 0, so frameBytes has one entry per call and
        // maxCalls bounds the calls, not the samples.
        result.frameBytes.push_back(static_cast<uint32_t>(samples.size_bytes()));
        result.samples.insert(result.samples.end(), samples.begin(), samples.end());
    }
    return result;
}

PcmDifference comparePcm(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    PcmDifference result;
    result.compared = std::min(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < result.compared; ++i) {
        // Widened to int first, since -32768 against 32767 differs by 65535.
        int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        result.maxAbs = std::max(result.maxAbs, d);
        sum += static_cast<double>(d) * d;
    }
    result.rms = result.compared ? std::sqrt(sum / static_cast<double>(result.compared)) : 0.0;
    return result;
}

#ifdef KAX_HAVE_MPG123
bool haveMpg123() {
    return true;
}

bool decodeWithMpg123(const std::string& path, ReferenceDecode& result) {
    result = ReferenceDecode();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) return false;
    // Gapless mode would trim encoder delay and padding, which would shift the reference against a
    // decode that keeps them.
    bool ok = mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) == MPG123_OK &&
              mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
              mpg123_format_none(handle) == MPG123_OK;
    // Only float output at these rates is allowed after format_none. The && chain stops at the
    // first failing call.
    static const long Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (long rate : Rates)
        ok = ok && mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK;
    ok = ok && mpg123_open(handle, path.c_str()) == MPG123_OK;
    int encoding = 0;
    ok = ok && mpg123_getformat(handle, &result.rate, &result.channels, &encoding) == MPG123_OK;
    std::vector<float> buffer(8192);
    while (ok) {
        size_t done = 0;
        int status = mpg123_read(handle, reinterpret_cast<unsigned char*>(buffer.data()),
                                 buffer.size() * sizeof(float), &done);
        // Samples are taken before the status is looked at, because the call that reports the end
        // or a new format may also deliver data.
        for (size_t i = 0; i < done / sizeof(float); ++i) {
            // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The clamp then
            // holds overshoot, so 1.2 ends at 32767.
            double v = std::nearbyint(static_cast<double>(buffer[i]) * 32767.0);
            v = std::fmax(-32768.0, std::fmin(32767.0, v));
            result.samples.push_back(static_cast<int16_t>(v));
        }
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) ok = false;
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return ok;
}
#else
bool haveMpg123() {
    return false;
}
bool decodeWithMpg123(const std::string&, ReferenceDecode& result) {
    result = ReferenceDecode();
    return false;
}
#endif

} // namespace kax
