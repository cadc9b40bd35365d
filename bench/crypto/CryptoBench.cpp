// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The RSA step at the game's key size and a whole highscore message.

#include "pgp/HighscoreMessage.h"
#include "pgp/MultiPrecision.h"
#include "storage/Bytes.h"

#include <benchmark/benchmark.h>
#include <random>

namespace kax {
namespace {

MpNumber randomNumber(std::mt19937& random, int units) {
    MpNumber n{};
    for (int i = 0; i < units; ++i) n[i] = MpUnit(random());
    return n;
}

// A 1024-bit modulus, a base below it and a full-length exponent: the worst case, far above the
// public exponent a mail uses.
void BM_ModExp(benchmark::State& state) {
    std::mt19937 random(99);
    mpSetPrecision(MpNumberUnits);
    MpNumber modulus = randomNumber(random, 64);
    modulus[63] |= 0x8000;
    modulus[0] |= 1;
    MpNumber base = randomNumber(random, 63);
    MpNumber exponent = state.range(0) ? randomNumber(random, 63) : MpNumber{1, 1};
    MpNumber result;
    for (auto _ : state) {
        modExp(result, base, exponent, modulus);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ModExp)->Arg(0)->Arg(1)->ArgName("fullExponent")->Unit(benchmark::kMicrosecond);

// A message to a 1024-bit key with exponent 65537, as the send dialog composes it.
void BM_ComposeMessage(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<uint8_t> record(PublicKeyRecordSize, 0);
    MpNumber modulus = randomNumber(random, 64);
    modulus[63] |= 0x8000;
    modulus[0] |= 1;
    for (int i = 0; i < 64; ++i) writeLe16(&record[PublicKeyRecordModulusOffset + 2 * size_t(i)], modulus[i]);
    writeLe32(&record[PublicKeyRecordModulusOffset + 160], 1024);
    writeLe32(&record[PublicKeyRecordModulusOffset + 164], 128);
    record[PublicKeyRecordExponentOffset] = 0x01;
    record[PublicKeyRecordExponentOffset + 2] = 0x01;
    for (auto _ : state) {
        Result<std::string> message =
            composeHighscoreMessage(record, "Spielername", "Name", "name@example.org", 4711);
        benchmark::DoNotOptimize(message->data());
    }
}
BENCHMARK(BM_ComposeMessage)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kax
