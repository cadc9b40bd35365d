// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything that lives in a layer of the game: the figures walking along their paths and the
// penalty characters (animated objects), the falling letters and the rising score texts. Constant
// descriptions drive them; each object only keeps where it is in them.

#include "game/ObjectDesc.h"
#include "graphics/ImageSet.h"
#include "graphics/Layer.h"
#include "platform/display/Surface.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kax {

// The slots of the game's pictures (gameImages, game/GameContent.h).
enum GameSlot : uint8_t {
    GameSlotObjects = 4,  // "SpriteObjs": figures and penalty characters
    GameSlotLetters = 5,  // "GameLetters"
    GameSlotWordGood = 6, // font of good words; the bad words' font follows it
    GameSlotWordBad = 7,
    GameSlotScore = 8, // font of the score, the time and the floating texts
    GameSlotPanel = 9, // "GamePanel": the cartridge
    // The word fonts' smaller size, for a text too wide for the word board; the bad one follows.
    GameSlotWordGoodSmall = 10,
    GameSlotWordBadSmall = 11,
};

// What a shot object may ask of the game.
class ObjectHost {
public:
    virtual ~ObjectHost() = default;
    // Shows a letter's word in the word panel.
    virtual void showWord(const char* word, bool bad) = 0;
};

enum ObjectFlags : uint32_t {
    ObjectDead = 1, // the layer deletes the object at its next update
};

class GameObject {
public:
    explicit GameObject(const ObjectDesc& description) : desc(&description) {}
    virtual ~GameObject() = default;
    virtual void update(uint32_t elapsedMs) { (void)elapsedMs; }
    // Only for objects that draw themselves (customDraw); the world is moved offset pixels left.
    virtual void draw(Surface& back, const ImageSet& images, uint32_t offset) {
        (void)back;
        (void)images;
        (void)offset;
    }
    // A shot met the object's pixels; true when it took effect (the game then gives the points).
    virtual bool onSingleShot(ObjectHost&) { return false; }
    virtual bool onAreaShot(ObjectHost&) { return false; }

    bool dead() const { return (flags & ObjectDead) != 0; }

    uint32_t flags = 0;
    const ObjectDesc* desc;
    float x = 0, y = 0; // the hot spot in the layer's world
    uint8_t frame = 0;  // the sheet frame shown now
};

using GameLayer = Layer<GameObject>;

// Spawn slots 0 to 4 count their live objects.
constexpr uint32_t SpawnTypeCount = 5;
using SpawnCounts = std::array<uint32_t, SpawnTypeCount>;

// Updates the behind objects, then the front ones, then deletes the dead ones of each list in turn,
// taking each from the count of its spawn slot.
void updateLayerObjects(GameLayer& layer, uint32_t elapsedMs, SpawnCounts& counts);

class AnimatedObject final : public GameObject {
public:
    AnimatedObject(const AnimatedDesc& description, const PathPoint* pathPoints, uint32_t points)
        : GameObject(description), path(pathPoints), pathLength(points) {}

    void update(uint32_t elapsedMs) override;
    bool onSingleShot(ObjectHost&) override { return hit(animated().hitStateSingle); }
    bool onAreaShot(ObjectHost&) override { return hit(animated().hitStateArea); }

    // Enters state n (StateDead: dies): picks the frame time, places the object for the motion.
    void setState(uint32_t n);
    // Shows position i of the sequence; position 0 decides afresh whether the alternate one plays.
    void setFrame(uint32_t i);

    const AnimatedDesc& animated() const { return static_cast<const AnimatedDesc&>(*desc); }
    const AnimState& current() const { return animated().states[state]; }

    uint32_t state = StateDead; // none yet
    float progress = 0;         // distance moved, ms waited, or the next path point
    uint32_t frameIndex = 0;
    uint32_t frameTime = 0;
    uint32_t frameTimer = 0;
    bool alternate = false;
    float moveStartY = 0; // where a down or up move began
    const PathPoint* path;
    uint32_t pathLength;

private:
    bool hit(uint8_t hitState);
    void move(uint32_t elapsedMs);
    void followPath(float distance);
};

class LetterObject final : public GameObject {
public:
    explicit LetterObject(const LetterDesc& description) : GameObject(description) {}

    void update(uint32_t elapsedMs) override;
    bool onAreaShot(ObjectHost& host) override;

    // Enters state n; LetterStateCount or more: dies.
    void setState(uint32_t n);

    const LetterDesc& letter() const { return static_cast<const LetterDesc&>(*desc); }
    const LetterState& current() const { return letter().states[state]; }

    uint32_t state = 0;
    uint32_t frameIndex = 0;
    uint32_t frameTime = 0;
    uint32_t frameTimer = 0;
    float progress = 0;
};

class FloatingText final : public GameObject {
public:
    FloatingText(float atX, float atY, const char* shown);

    void update(uint32_t elapsedMs) override;
    void draw(Surface& back, const ImageSet& images, uint32_t offset) override;

    static constexpr uint32_t TextSize = 64;
    char text[TextSize] = {};
};

} // namespace kax
