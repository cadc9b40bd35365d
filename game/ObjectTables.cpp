// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ObjectTables.h"

#include "game/GameRandom.h"
#include "game/PathTable.h"

namespace kax {
namespace {

// Walkers.

struct WalkerFrames {
    // The walk goes up through four pictures and back, so that the sequence can repeat without a
    // jump.
    uint8_t walk[8];
    uint8_t struck[7];
    uint8_t fallArea, fallSingle;
};

// Rows follow the Walker numbers: far, middle, near. The animation states keep pointers into this
// table instead of copies, so it must stay at namespace scope, where it lives as long as the
// program.
constexpr WalkerFrames WalkerFrameTable[3] = {
    {{8, 9, 10, 11, 11, 10, 9, 8}, {15, 14, 15, 14, 15, 14, 15}, 12, 13},
    {{0, 1, 2, 3, 3, 2, 1, 0}, {7, 6, 7, 6, 7, 6, 7}, 4, 5},
    {{33, 34, 35, 36, 36, 35, 34, 33}, {40, 39, 40, 39, 40, 39, 40}, 37, 38},
};

struct Fall {
    // Pixels and pixels per second, each at most 255. An area hit drops a walker 200 pixels at 50,
    // which takes 4 seconds; the single-hit falls have equal distance and speed and so last one
    // second each.
    uint8_t distance, speed;
};
// After an area hit, after a single hit.
constexpr Fall WalkerFallTable[3][2] = {
    {{200, 50}, {100, 100}}, {{200, 50}, {75, 75}}, {{200, 50}, {130, 130}}};

constexpr uint8_t WalkSpeed = 50;

// A fall by a fixed distance showing one frame.
constexpr AnimState fallState(const uint8_t* frame, uint8_t maxFrameMs, Fall fall, uint8_t next) {
    // The state stores the frame's address, so callers pass a pointer into a static table and
    // never one to a local value. The zero after the speed makes a falling figure not hittable.
    return {MotionDown, next, frame, 1, 75, maxFrameMs, fall.distance, fall.speed, 0, nullptr, 0, 0};
}

// Builds state n of walker w. The state numbers are those of WalkerState, and the default branch
// is WalkerFallingSingle.
constexpr AnimState walkerState(uint32_t w, uint32_t n) {
    const WalkerFrames& f = WalkerFrameTable[w];
    switch (n) {
    case WalkerWalking:
        // This is the walker's only hittable state. StateDead as the next state removes a walker
        // that reaches the end of its path without being hit.
        return {MotionPath, StateDead, f.walk, 8, 75, 100, 0, WalkSpeed, 1, nullptr, 0, 0};
    case WalkerStruck:
        // Seven frames of exactly 125 ms make the walker flail for 875 ms before it falls. An area
        // hit skips this state and starts its own fall directly.
        return {MotionPlayOnce, WalkerFallingSingle, f.struck, 7, 125, 125, 0, 0, 0, nullptr, 0, 0};
    case WalkerFallingArea:
        return fallState(&f.fallArea, 100, WalkerFallTable[w][0], StateDead);
    default:
        return fallState(&f.fallSingle, 75, WalkerFallTable[w][1], StateDead);
    }
}

// The column must equal the state number, because the next fields and the descriptions' hit states
// are indices into a row.
constexpr AnimState WalkerStateTable[3][4] = {
    {walkerState(0, 0), walkerState(0, 1), walkerState(0, 2), walkerState(0, 3)},
    {walkerState(1, 0), walkerState(1, 1), walkerState(1, 2), walkerState(1, 3)},
    {walkerState(2, 0), walkerState(2, 1), walkerState(2, 2), walkerState(2, 3)},
};

// Points for a single shot, more for the walkers farther away. The descriptions below give an area
// hit on a walker 0 points.
constexpr int16_t WalkerPointTable[3] = {30, 10, 1};
constexpr uint8_t WalkerInFrontTable[3] = {0, 0, 1};

// Penalty characters.

struct PenaltyFrames {
    uint8_t idle;
    // Only the first alternateCount entries count. A shorter sequence, such as the third
    // character's three frames, leaves zeros behind it that must not be shown. The same holds for
    // fallSingle and its count.
    uint8_t alternate[6];
    uint8_t alternateCount, alternateChance;
    uint8_t fallSingle[3];
    uint8_t fallSingleCount;
    uint8_t fallArea;
    uint8_t distanceSingle, distanceArea;
};

// The chance values work as (chance + 1) / 256: 32 gives 33 in 256 passes, about 13 percent, and
// 16 gives about 7 percent.
constexpr PenaltyFrames PenaltyFrameTable[3] = {
    {16, {16, 19, 20, 20, 19, 16}, 6, 32, {17}, 1, 21, 250, 200},
    {23, {22, 23, 24, 24, 23, 22}, 6, 16, {25}, 1, 26, 200, 200},
    {27, {28, 29, 28}, 3, 16, {27, 31, 32}, 3, 30, 200, 200},
};

constexpr uint8_t PenaltyDownSeconds = 10;
// The rise starts this far below the character's place, however far it fell before. The first
// character sinks 250 pixels after a single hit but comes back from 200.
constexpr uint8_t PenaltyRiseDistance = 200;
constexpr uint8_t PenaltySpeed = 50;

// Builds state n of penalty character c, numbered as in PenaltyState. No state leads to StateDead:
// a hit character falls, stays down, rises and waits again. For the first one after a single hit
// that takes 5 + 10 + 4 = 19 seconds.
constexpr AnimState penaltyState(uint32_t c, uint32_t n) {
    const PenaltyFrames& f = PenaltyFrameTable[c];
    switch (n) {
    case PenaltyWaiting:
        // The wait has no end, so only a hit leaves this state. It is also the only hittable one,
        // which keeps a character from costing points again while it falls, is down or rises.
        return {MotionWait,  PenaltyWaiting,   &f.idle,          1, 75, 100, MotionWaitForever, 0, 1,
                f.alternate, f.alternateCount, f.alternateChance};
    case PenaltyFallingSingle:
        return {MotionDown,
                PenaltyDown,
                f.fallSingle,
                f.fallSingleCount,
                75,
                100,
                f.distanceSingle,
                PenaltySpeed,
                0,
                nullptr,
                0,
                0};
    case PenaltyFallingArea:
        return fallState(&f.fallArea, 100, {f.distanceArea, PenaltySpeed}, PenaltyDown);
    case PenaltyDown:
        return {MotionWait, PenaltyRising, &f.idle, 1, 75, 100, PenaltyDownSeconds, 0, 0, nullptr, 0, 0};
    default:
        return {MotionRise,          PenaltyWaiting, &f.idle, 1,       75, 100,
                PenaltyRiseDistance, PenaltySpeed,   0,       nullptr, 0,  0};
    }
}

constexpr AnimState PenaltyStateTable[3][5] = {
    {penaltyState(0, 0), penaltyState(0, 1), penaltyState(0, 2), penaltyState(0, 3), penaltyState(0, 4)},
    {penaltyState(1, 0), penaltyState(1, 1), penaltyState(1, 2), penaltyState(1, 3), penaltyState(1, 4)},
    {penaltyState(2, 0), penaltyState(2, 1), penaltyState(2, 2), penaltyState(2, 3), penaltyState(2, 4)},
};

constexpr int16_t PenaltyPoints = -14;

// Letters.

constexpr uint8_t LetterFrameCount = 6;

// The struct is there because a function cannot return a plain array.
struct LetterFrameArrays {
    uint8_t frames[WordTableLetterCount][LetterFrameCount];
};

// Each letter owns three consecutive pictures, played forwards and back: letter 2 starts at 6 and
// gets 6, 7, 8, 8, 7, 6. The twelve letters use pictures 0 to 35.
constexpr LetterFrameArrays makeLetterFrameSequences() {
    LetterFrameArrays table{};
    for (uint32_t k = 0; k < WordTableLetterCount; ++k) {
        const uint8_t first = uint8_t(3 * k);
        const uint8_t sequence[LetterFrameCount] = {
            first, uint8_t(first + 1), uint8_t(first + 2), uint8_t(first + 2), uint8_t(first + 1), first};
        for (uint32_t i = 0; i < LetterFrameCount; ++i) table.frames[k][i] = sequence[i];
    }
    return table;
}

constexpr LetterFrameArrays LetterFrameSequences = makeLetterFrameSequences();
constexpr int16_t LetterPoints = 30;
constexpr uint32_t BadLetterCount = 6; // letters 0 to 5 carry bad words: a catch gives points

constexpr LetterDesc letterDesc(uint32_t k) {
    const uint8_t* f = LetterFrameSequences.frames[k];
    return {
        {1, 4, GameSlotLetters, 1, 0, 0, int16_t(k < BadLetterCount ? LetterPoints : -LetterPoints), 5, 1},
        {{LetterFallIn, 50, f, LetterFrameCount, 125, 150, 0, 1},
         {LetterWait, 5, f, LetterFrameCount, 125, 150, 0, 2},
         {LetterRiseOut, 50, f, LetterFrameCount, 125, 150, 0, 4},
         {LetterRiseOut, 100, f, LetterFrameCount, 125, 150, 1, 4}},
        &WordTableLetters[k]};
}

// Factories.

std::unique_ptr<GameObject> createFigure(const ObjectFactory& factory, const LayerDesc&) {
    // Serves walkers and penalty characters alike, so state 0 of every figure must be the one it
    // starts in. The factory must name a figure.
    auto figure = std::make_unique<AnimatedObject>(*factory.figure, factory.path, factory.pathLength);
    figure->setState(0);
    return figure;
}

// A letter somewhere over the layer, 100 pixels from its left end to 200 from its right.
std::unique_ptr<GameObject> createLetter(const ObjectFactory&, const LayerDesc& layer) {
    gameRandom(); // the first value is drawn and not used
    // One value picks both the letter and its place, so the two go together. With r = 16384 and a
    // layer 3200 wide, it is letter 6 at x = 100 + 1450 = 1550.
    const uint32_t r = gameRandom();
    // The layer must be at least 300 pixels wide, since the subtraction below is unsigned.
    const uint32_t width = layer.width & 0xFFFF;
    auto letter = std::make_unique<LetterObject>(letterDescs[r * WordTableLetterCount / 32768]);
    letter->x = float(100 + (uint64_t(r) * (width - 300)) / 32768);
    letter->y = 0;
    letter->setState(0);
    return letter;
}

constexpr uint16_t NearLaneEnd = 3200;
// At 50 pixels per second a near walker needs 64 seconds for the whole lane.
constexpr PathPoint NearLane[2] = {{0, paths::LaneY}, {NearLaneEnd, paths::LaneY}};
constexpr PathPoint NearLaneReversed[2] = {{NearLaneEnd, paths::LaneY}, {0, paths::LaneY}};

// Taking the path as an array reference lets the compiler supply its length, so the two cannot
// disagree. The length is stored in 8 bits, which limits a path to 255 points.
template <size_t N>
constexpr ObjectFactory figure(const AnimatedDesc& desc, const PathPoint (&path)[N]) {
    return {desc.spawnType, createFigure, &desc, path, uint8_t(N)};
}

} // namespace

// The last two numbers of each entry are the states entered on a single and on an area hit. The
// extern declarations in the header make these constexpr tables visible to other source files.
constexpr AnimatedDesc walkerDescs[3] = {
    {{WalkerInFrontTable[0], 0, GameSlotObjects, 1, 0, WalkerPointTable[0], 0, 0, 1},
     WalkerStateTable[0],
     1,
     2},
    {{WalkerInFrontTable[1], 0, GameSlotObjects, 1, 0, WalkerPointTable[1], 0, 0, 1},
     WalkerStateTable[1],
     1,
     2},
    {{WalkerInFrontTable[2], 0, GameSlotObjects, 1, 0, WalkerPointTable[2], 0, 0, 1},
     WalkerStateTable[2],
     1,
     2},
};

// Each character has a spawn type of its own, 1 to 3, so each is counted and limited separately.
// Both kinds of shot cost the same points.
constexpr AnimatedDesc penaltyDescs[3] = {
    {{paths::PenaltyInFront[0], 1, GameSlotObjects, 1, 0, PenaltyPoints, PenaltyPoints, 5, 1},
     PenaltyStateTable[0],
     1,
     2},
    {{paths::PenaltyInFront[1], 2, GameSlotObjects, 1, 0, PenaltyPoints, PenaltyPoints, 5, 1},
     PenaltyStateTable[1],
     1,
     2},
    {{paths::PenaltyInFront[2], 3, GameSlotObjects, 1, 0, PenaltyPoints, PenaltyPoints, 5, 1},
     PenaltyStateTable[2],
     1,
     2},
};

constexpr LetterDesc letterDescs[WordTableLetterCount] = {
    letterDesc(0), letterDesc(1), letterDesc(2), letterDesc(3), letterDesc(4),  letterDesc(5),
    letterDesc(6), letterDesc(7), letterDesc(8), letterDesc(9), letterDesc(10), letterDesc(11),
};

namespace {

const ObjectFactory layer1Factories[] = {
    figure(walkerDescs[WalkerFar], paths::Layer1Run0),
    figure(walkerDescs[WalkerFar], paths::Layer1Run0Reversed),
    figure(walkerDescs[WalkerFar], paths::Layer1Run1),
    figure(walkerDescs[WalkerFar], paths::Layer1Run2),
    figure(walkerDescs[WalkerFar], paths::Layer1Run3),
    figure(walkerDescs[WalkerFar], paths::Layer1Run4),
    figure(walkerDescs[WalkerFar], paths::Layer1Run5),
};

// A penalty character stands still, so its path is a single point. The spawn type written here
// must match the one in its description.
const ObjectFactory layer2Factories[] = {
    figure(walkerDescs[WalkerMiddle], paths::Layer2Bridge),
    figure(walkerDescs[WalkerMiddle], paths::Layer2Under),
    figure(walkerDescs[WalkerMiddle], paths::Layer2Main),
    figure(walkerDescs[WalkerMiddle], paths::Layer2MainReversed),
    figure(walkerDescs[WalkerMiddle], paths::Layer2Hill),
    figure(walkerDescs[WalkerMiddle], paths::Layer2Knoll),
    {1, createFigure, &penaltyDescs[0], &paths::PenaltyPlaces[0], 1},
    {2, createFigure, &penaltyDescs[1], &paths::PenaltyPlaces[1], 1},
    {3, createFigure, &penaltyDescs[2], &paths::PenaltyPlaces[2], 1},
};

const ObjectFactory layer3Factories[] = {
    {4, createLetter, nullptr, nullptr, 0},
    figure(walkerDescs[WalkerNear], NearLane),
    figure(walkerDescs[WalkerNear], NearLaneReversed),
};

} // namespace

// Indexed by layer number. The first and last layers bring in no objects; their entries are null,
// so the count has to be respected.
const FactoryTable objectFactories[LayerCount] = {
    {nullptr, 0},
    {layer1Factories, uint8_t(std::size(layer1Factories))},
    {layer2Factories, uint8_t(std::size(layer2Factories))},
    {layer3Factories, uint8_t(std::size(layer3Factories))},
    {nullptr, 0},
};

} // namespace kax
