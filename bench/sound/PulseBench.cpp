// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole output on a real sound server: a PulseAudio of the benchmark's own with a null sink at
// the output's rate, whose monitor is recorded and compared with what SDL's callbacks handed over.
// Where the server ran dry the recording has silence the callbacks never produced (and the server
// may drop some of what came late).

#include "bench/sound/SoundLoad.h"
#include "tests/support/Eventually.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace kax {
namespace {

// A PulseAudio server with one null sink, "kax", at 22050 Hz stereo, in a folder of its own, and
// parec recording the sink's monitor into the folder's monitor.raw.
class PulseServer {
public:
    PulseServer() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/kax-pulse-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        env_ = "HOME='" + dir_ + "' XDG_RUNTIME_DIR='" + dir_ + "' PULSE_SERVER='" + server() + "' ";
        // -D returns once the server is ready (or has failed).
        started_ = runCommand(env_ + "pulseaudio -D -n --exit-idle-time=-1 --log-target=file:'" + dir_ +
                              "/server.log' -L 'module-null-sink sink_name=kax rate=22050 channels=2 " +
                              "format=s16le' -L 'module-native-protocol-unix socket=" + dir_ + "/native'")
                       .status == 0;
    }
    ~PulseServer() {
        if (recorder_ != 0) runCommand("kill " + std::to_string(recorder_) + " 2>/dev/null");
        if (started_) runCommand(env_ + "pactl exit");
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool started() const { return started_; }
    std::string server() const { return "unix:" + dir_ + "/native"; }

    // Starts parec on the monitor; true once the server lists its recording stream.
    bool startRecording() {
        const CommandResult started = runCommand(
            env_ + "parec -d kax.monitor --format=s16le --rate=22050 --channels=2 --raw --latency-msec=20 '" +
            monitorFile() + "' >/dev/null 2>&1 & echo $!");
        recorder_ = std::atoi(started.output.c_str());
        return recorder_ > 0 && eventually([&] {
                   return !runCommand(env_ + "pactl list short source-outputs").output.empty();
               });
    }
    // Waits until the recording holds, from its first sound on, the given bytes and a second more
    // (the monitor plays silence after them), then stops parec; returns the recording.
    std::vector<uint8_t> stopRecording(size_t givenBytes) {
        const auto recorded = [&] {
            std::ifstream in(monitorFile(), std::ios::binary);
            return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        };
        std::vector<uint8_t> bytes;
        size_t lead = 0; // the bytes before the first sound
        eventually([&] {
            bytes = recorded();
            lead = size_t(std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; }) -
                          bytes.begin());
            return lead < bytes.size();
        });
        eventually([&] {
            std::error_code unknown;
            return std::filesystem::file_size(monitorFile(), unknown) >= lead + givenBytes + 22050 * 4;
        });
        runCommand("kill " + std::to_string(recorder_));
        recorder_ = 0;
        return recorded();
    }

private:
    std::string monitorFile() const { return dir_ + "/monitor.raw"; }

    std::string dir_;
    std::string env_;
    bool started_ = false;
    int recorder_ = 0;
};

// Where a recording of the sink's monitor departs from what the device was given, both as stereo
// frames from their first sound on: the breaks, the frames of silence the server added and the
// given frames it never played.
struct Departures {
    uint32_t breaks = 0;
    uint64_t silentFrames = 0;
    uint64_t droppedFrames = 0;
    uint64_t comparedFrames = 0;
};

std::vector<uint32_t> framesFromFirstSound(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> frames(bytes.size() / 4);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 4);
    frames.erase(frames.begin(),
                 std::find_if(frames.begin(), frames.end(), [](uint32_t f) { return f != 0; }));
    return frames;
}

Departures compare(const std::vector<uint32_t>& given, const std::vector<uint32_t>& recorded) {
    constexpr size_t Key = 32;           // frames of the recording looked for after a break
    constexpr size_t Window = 2 * 22050; // how far ahead in what was given
    Departures d;
    size_t g = 0, r = 0;
    while (g < given.size() && r + Key < recorded.size()) {
        if (recorded[r] == given[g]) {
            ++g, ++r;
            continue;
        }
        const size_t breakAt = r;
        auto found = given.end();
        while (found == given.end() && r + Key < recorded.size() && r - breakAt < Window) {
            while (r < recorded.size() && recorded[r] == 0) ++r;
            if (r + Key >= recorded.size()) break;
            const auto until = given.begin() + std::min(given.size(), g + Window);
            found = std::search(given.begin() + g, until, recorded.begin() + r, recorded.begin() + r + Key);
            if (found == until) found = given.end(), r += Key / 2;
        }
        if (found == given.end()) break;
        ++d.breaks;
        d.silentFrames += r - breakAt;
        d.droppedFrames += size_t(found - given.begin()) - g;
        g = size_t(found - given.begin());
    }
    d.comparedFrames = g;
    return d;
}

// KAX_BENCH_AUDIO_SECONDS (default 60) of the eight looping voices and a looping music channel on
// SDL's pulseaudio driver. Skipped where PulseAudio's server or tools are not installed.
void BM_OutputPulseRun(benchmark::State& state) {
    const char* secondsText = std::getenv("KAX_BENCH_AUDIO_SECONDS");
    const int seconds = secondsText != nullptr ? std::atoi(secondsText) : 60;
    if (runCommand("command -v pulseaudio && command -v parec && command -v pactl").status != 0) {
        state.SkipWithError("PulseAudio (pulseaudio, pulseaudio-utils) is not installed");
        return;
    }
    for (auto _ : state) {
        PulseServer pulse;
        if (!pulse.started() || !pulse.startRecording()) {
            state.SkipWithError("PulseAudio did not start or record");
            break;
        }
        ScopedEnvironment driver("SDL_AUDIODRIVER", "pulseaudio");
        ScopedEnvironment server("PULSE_SERVER", pulse.server());
        auto device = std::make_unique<TappedDevice>();
        TappedDevice& tap = *device;
        tap.keep(size_t(seconds + 5) * 22050 * 4);
        SoundOutput output(std::move(device));
        if (Result<> opened = output.open(2, 22050, true, AudioDeviceDefault); !opened) {
            state.SkipWithError(opened.reason().c_str());
            break;
        }
        Load load;
        if (!load.start(state, output, Music::With)) break;
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const uint32_t underruns = output.underruns();
        output.close();
        const Departures d = compare(framesFromFirstSound(tap.kept()),
                                     framesFromFirstSound(pulse.stopRecording(tap.kept().size())));
        state.counters["compared s"] = double(d.comparedFrames) / 22050;
        state.counters["breaks"] = d.breaks;
        state.counters["silence ms"] = 1000.0 * double(d.silentFrames) / 22050;
        state.counters["dropped ms"] = 1000.0 * double(d.droppedFrames) / 22050;
        state.counters["ring underruns"] = underruns;
    }
}
BENCHMARK(BM_OutputPulseRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace kax
