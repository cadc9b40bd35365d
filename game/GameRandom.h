// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one random generator: a multiplicative generator over 32 bits, seeded once per process.
// Every random choice of the game and its objects draws from it in the order the code reaches it,
// so a game is repeated exactly from its seed and its input.

#include <cstdint>

namespace kax {

// Sets the state; the game scene seeds it from the clock when it is made, a replay from its demo.
void seedGameRandom(uint32_t seed);
uint32_t gameRandomSeed();

// The next value, 0 to 32767: the state multiplied by 0xFFFFC1A7, its low 15 bits.
uint32_t gameRandom();
// a + (b - a) * value / 32768 with the next value, truncated.
uint32_t gameRandomBetween(uint32_t a, uint32_t b);
// One of n choices, value * n / 32768.
uint32_t gameRandomChoice(uint32_t n);

} // namespace kax
