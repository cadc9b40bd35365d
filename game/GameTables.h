// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's rule tables: how each spawn slot brings in its objects, the exact scores that add
// time, and where the cartridges of the magazine are shown.

#include <cstdint>

namespace kax {

struct SpawnRule {
    uint8_t maxAlive;   // no new object while this many live
    uint8_t minSeconds; // the time to the next spawn is drawn between these
    uint8_t maxSeconds;
    uint8_t spawnSound;   // effect played when one is made; SpawnSilent: none
    uint8_t initialCount; // made when a game starts
};

constexpr uint8_t SpawnSilent = 255;

// Walkers, the three penalty characters, letters.
inline constexpr SpawnRule GameSpawnRules[5] = {
    {40, 1, 2, SpawnSilent, 20}, {1, 8, 14, SpawnSilent, 1}, {1, 8, 14, SpawnSilent, 1},
    {1, 8, 14, SpawnSilent, 1},  {1, 20, 20, 7, 0},
};

struct TimeBonus {
    int32_t score; // reached exactly
    uint32_t seconds;
};

inline constexpr TimeBonus GameTimeBonuses[3] = {{66, 20}, {666, 30}, {1666, 30}};

struct HudPoint {
    int32_t x, y;
};

// The hot spots of cartridges 0 to 4, from the right.
inline constexpr HudPoint GameCartridgePlaces[5] = {
    {596, 418}, {562, 418}, {528, 418}, {494, 418}, {460, 418}};

} // namespace kax
