// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant descriptions of the game's objects: what every kind shares (sheet, points, sounds),
// the animation states of the figures and the letters, and the points of the walkers' paths.

#include "game/WordTable.h"

#include <cstdint>

namespace kax {

struct ObjectDesc {
    uint8_t inFront;    // nonzero: new objects go to the layer's front list, else behind
    uint8_t spawnType;  // spawn slot counting the object, 0 to 4; ObjectUncounted: none
    uint8_t slot;       // game image slot of the object's sheet
    uint8_t shootable;  // nonzero: the shot tests consider the object
    uint8_t customDraw; // nonzero: the object draws itself, else the layer draws its frame
    int16_t pointsSingle;
    int16_t pointsArea;
    uint8_t soundSingle; // effect played on a single-shot hit; ObjectNoSound or more: none
    uint8_t soundArea;
};

constexpr uint8_t ObjectUncounted = 5;
constexpr uint8_t ObjectNoSound = 10;

enum Motion : uint8_t {
    MotionRise = 0,     // up from param pixels below path point 0 to it
    MotionSink = 1,     // down by param pixels
    MotionWait = 2,     // param seconds; MotionWaitForever waits for ever
    MotionDown = 3,     // down by exactly param pixels
    MotionUp = 4,       // up by exactly param pixels
    MotionPath = 5,     // along the path from point 0 to its end
    MotionPlayOnce = 6, // no motion; the state ends with its frame sequence
};

constexpr uint8_t MotionWaitForever = 255;
constexpr uint8_t StateDead = 255;

struct AnimState {
    uint8_t motion;
    uint8_t next; // StateDead: the object dies when this state ends
    const uint8_t* frames;
    uint8_t frameCount;
    uint8_t minFrameMs, maxFrameMs;
    uint8_t param; // pixels for moves, seconds for waits
    uint8_t speed; // pixels per second
    uint8_t hittable;
    const uint8_t* altFrames; // may be null
    uint8_t altCount;
    uint8_t altChance; // a pass takes the alternate frames with probability (altChance + 1) / 256; 0 never
};

struct AnimatedDesc : ObjectDesc {
    const AnimState* states;
    uint8_t hitStateSingle;
    uint8_t hitStateArea;
};

enum LetterMotion : uint8_t {
    LetterWait = 0,
    LetterFallIn = 1,
    LetterRiseOut = 2,
};

constexpr uint8_t LetterStateCount = 4;
// A letter falls in from this far above its resting place and rises out by as much.
constexpr uint32_t LetterTravel = 260;
constexpr float LetterRestY = 0; // where a letter rests in its layer's world

struct LetterState {
    uint8_t motion;
    uint8_t param; // seconds for the wait, pixels per second for the moves
    const uint8_t* frames;
    uint8_t frameCount;
    uint8_t minFrameMs, maxFrameMs;
    uint8_t notShootable; // nonzero: an area shot is refused
    uint8_t next;         // LetterStateCount or more: the letter dies
};

struct LetterDesc : ObjectDesc {
    LetterState states[LetterStateCount];
    const LetterWords* words; // the words a catch may show
};

struct PathPoint {
    int16_t x;
    uint16_t y;
};

} // namespace kax
