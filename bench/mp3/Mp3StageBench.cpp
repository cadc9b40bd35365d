// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder's two vector stages alone, per vector unit: one granule's synthesis (18 time slots of
// both channels, at each ratio) and one granule's IMDCT of one channel.

#include "sound/mp3/Mp3Imdct.h"
#include "sound/mp3/Mp3Synthesis.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

using kax::Mp3VectorUnit;

// SkipWithError only marks the run as skipped and does not leave the function, so a caller must
// return at once on false, before it fetches and runs a routine whose instructions the processor
// lacks.
bool unitOrSkip(benchmark::State& state, Mp3VectorUnit unit) {
    if (kax::mp3VectorUnitSupported(unit)) return true;
    state.SkipWithError("the processor lacks this vector unit");
    return false;
}

// Times one call of the synthesis routine per iteration. Routine, input and stream are set up
// before the loop, so only the call itself and the reset of its byte count are measured.
void BM_Mp3SynthesisGranule(benchmark::State& state) {
    const auto unit = static_cast<Mp3VectorUnit>(state.range(0));
    if (!unitOrSkip(state, unit)) return;
    kax::initDecoderTables();
    // The fixed seed gives every vector unit and ratio the same samples, so their times can be
    // compared.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-3000.0, 3000.0);
    alignas(64) static double samples[2][18][32];
    for (auto& channel : samples)
        for (auto& slot : channel)
            for (double& v : slot) v = value(random);
    auto stream = std::make_unique<kax::Mp3Stream>();
    const int shift = static_cast<int>(state.range(1));
    const kax::Mp3SynthRoutine routine = kax::Mp3Synthesis::routine(shift, kax::Mp3SynthKindStereo, unit);
    // Room for a granule at the full rate: 18 slots of 32 samples for two channels are 1152
    // values, which is 18 * 64.
    int16_t out[18 * 64];
    for (auto _ : state) {
        uint32_t bytes = 0;
        routine(*stream, samples[0], samples[1], 18, out, bytes);
        benchmark::DoNotOptimize(out);
    }
}
// Arguments: the vector unit and the ratio shift.
BENCHMARK(BM_Mp3SynthesisGranule)
    ->ArgsProduct({{kax::Mp3VectorUnitSse2, kax::Mp3VectorUnitAvx, kax::Mp3VectorUnitAvx512}, {0, 1, 2}});

// Times one channel's IMDCT per iteration over the same seeded spectrum.
void BM_Mp3ImdctGranule(benchmark::State& state) {
    const auto unit = static_cast<Mp3VectorUnit>(state.range(0));
    if (!unitOrSkip(state, unit)) return;
    kax::initDecoderTables();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    alignas(64) static double xr[576];
    for (double& v : xr) v = value(random);
    // Static storage starts this at zero. It lives outside the loop with index, so what the
    // routine leaves in it carries into the next iteration.
    alignas(64) static double overlap[2][18][32];
    alignas(64) static double samples[18][32];
    int32_t index = 0;
    kax::Mp3GranuleInfo info = {};
    const kax::Mp3ImdctRoutine routine = kax::mp3ImdctRoutine(unit);
    for (auto _ : state) {
        // 576 is the full length of xr, 32 subbands of 18 lines each.
        routine(info, xr, 32, 576, overlap, index, samples);
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_Mp3ImdctGranule)
    ->Arg(kax::Mp3VectorUnitSse2)
    ->Arg(kax::Mp3VectorUnitAvx)
    ->Arg(kax::Mp3VectorUnitAvx512);

} // namespace
