// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant tables of the game's objects: the walkers', penalty characters' and letters'
// descriptions and, per layer, the factories the game picks from by spawn type.

#include "game/GameContent.h"
#include "game/GameObject.h"

#include <cstdint>
#include <memory>

namespace kax {

struct ObjectFactory {
    uint8_t spawnType;
    // A new object in its first state, for a layer of this description.
    std::unique_ptr<GameObject> (*create)(const ObjectFactory& factory, const LayerDesc& layer);
    const AnimatedDesc* figure; // what an animated factory makes; null for the letters
    const PathPoint* path;
    uint8_t pathLength;
};

struct FactoryTable {
    const ObjectFactory* entries;
    uint8_t count;
};

// Per layer, 0 to 4.
extern const FactoryTable objectFactories[LayerCount];

enum Walker : uint8_t { WalkerFar = 0, WalkerMiddle = 1, WalkerNear = 2 };
extern const AnimatedDesc walkerDescs[3];
extern const AnimatedDesc penaltyDescs[3];
extern const LetterDesc letterDescs[WordTableLetterCount];

// The states of the figures.
enum WalkerState : uint8_t {
    WalkerWalking = 0,
    WalkerStruck = 1,
    WalkerFallingArea = 2,
    WalkerFallingSingle = 3
};
enum PenaltyState : uint8_t {
    PenaltyWaiting = 0,
    PenaltyFallingSingle = 1,
    PenaltyFallingArea = 2,
    PenaltyDown = 3,
    PenaltyRising = 4,
};

} // namespace kax
