// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameRandom.h"

namespace kax {
namespace {

constexpr uint32_t GameRandomFactor = 0xFFFFC1A7; // -15961 modulo 2^32
uint32_t state = 1;

} // namespace

void seedGameRandom(uint32_t seed) {
    state = seed;
}

uint32_t gameRandomSeed() {
    return state;
}

uint32_t gameRandom() {
    // The unsigned product wraps modulo 2^32, which is the generator's modulus.
    state *= GameRandomFactor;
    return state & 0x7FFF;
}

uint32_t gameRandomBetween(uint32_t a, uint32_t b) {
    // Needs a <= b. From 10 to 20, value 16384 gives 15; b itself is never reached unless it
    // equals a.
    return a + uint32_t((uint64_t(b - a) * gameRandom()) / 32768);
}

uint32_t gameRandomChoice(uint32_t n) {
    // For n = 5 the largest value, 32767, gives 4.
    return uint32_t((uint64_t(gameRandom()) * n) / 32768);
}

} // namespace kax
