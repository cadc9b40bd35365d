// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a settings file that holds many values besides the game's own (another program's, or
// years of them): the whole file is read and parsed, then the game's settings taken from it.

#include "platform/system/SettingsStore.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kax {
namespace {

void BM_SettingsLoad(benchmark::State& state) {
    const int count = int(state.range(0));
    std::string text = "REGEDIT4\n\n[" + std::string(SettingsStore::GameKey) + "]\n";
    for (int i = 0; i < count; ++i)
        text += "\"Value" + std::to_string(i) +
                "\"=" + (i % 3 == 0 ? "hex:20,25,27\n" : "\"some text " + std::to_string(i) + "\"\n");
    text += "\"DDraw\"=\"1 32\"\n";
    char path[] = "/tmp/kax-settings-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    const SettingsStore store(path);
    for (auto _ : state) {
        const Settings settings = loadSettings(store);
        benchmark::DoNotOptimize(settings.colourDepth);
    }
    std::remove(path);
    state.counters["values"] = count;
}
BENCHMARK(BM_SettingsLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kax
