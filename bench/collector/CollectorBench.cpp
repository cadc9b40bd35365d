// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collector's check of one run of a whole game (the idle hub's demo played to its end): its
// replay with the aim judge, and opening it from its sealed message.

#include "pgp/RunMessage.h"
#include "tests/collector/DemoRuns.h"
#include "tools/collector/AimJudge.h"
#include "tools/collector/ReplayCheck.h"
#include "tools/collector/SecretKeyOperation.h"
#include "tools/hiscore/CollectorKey.h"

#include <benchmark/benchmark.h>

namespace kax {
namespace {

const std::string Archive = std::string(KAX_BIN_DIR) + "/kax.stg";

const std::vector<uint8_t>& gameRun() {
    static const std::vector<uint8_t> run =
        asRun(std::string(KAX_SOURCE_DIR) + "/content/attract/kax-attract.dem", Archive, 20000);
    return run;
}

// A run of a 90-second game replayed and judged, as import and serve check it.
void BM_RunCheck(benchmark::State& state) {
    const std::vector<uint8_t>& run = gameRun();
    if (run.empty()) return state.SkipWithError("no kax.stg or idle hub's demo built");
    AimJudge judge;
    const Result<ReplayedRun> reference = replayRun(run, Archive, {}, &judge);
    if (!reference) return state.SkipWithError(reference.reason().c_str());
    ReplayCheck check(Archive);
    for (auto _ : state) {
        const RunVerdict verdict = check.check(run, reference->score);
        if (!verdict.accepted) return state.SkipWithError(verdict.accepted.reason().c_str());
    }
    state.counters["frames"] = double(reference->frames);
}
BENCHMARK(BM_RunCheck)->Unit(benchmark::kMillisecond);

// The run's sealed message opened with a 1024-bit key: armour, RSA, cipher, inflate.
void BM_OpenRun(benchmark::State& state) {
    const std::vector<uint8_t>& run = gameRun();
    const std::optional<CollectorKey> key = generateCollectorKey(CollectorKeyDefaultBits);
    if (!key || run.empty()) return state.SkipWithError("no key or no run");
    const std::string sealed = *sealRun(publicKeyRecord(*key), run);
    const std::vector<uint8_t> id = keyIdentifier(*key);
    const std::optional<SecretKeyOperation> operation = SecretKeyOperation::of(*key);
    const SessionKeyDecryptor decrypt = [&](std::span<const uint8_t> number) {
        return operation->decrypt(number);
    };
    for (auto _ : state) benchmark::DoNotOptimize(openRun(sealed, id, decrypt));
    state.counters["sealedBytes"] = double(sealed.size());
    state.counters["runBytes"] = double(run.size());
}
BENCHMARK(BM_OpenRun)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kax
