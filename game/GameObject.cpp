// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameObject.h"

#include "game/GameRandom.h"
#include "graphics/FontText.h"
#include "graphics/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kax {
namespace {

// Deletes the list's dead objects in order, each taken from its spawn slot's count.
void removeDead(std::vector<std::unique_ptr<GameObject>>& list, SpawnCounts& counts) {
    // std::erase_if applies the test exactly once per element and keeps the order of the
    // survivors, so lowering the count inside it takes each dead object off once.
    std::erase_if(list, [&](const std::unique_ptr<GameObject>& object) {
        if (!object->dead()) return false;
        const uint8_t type = object->desc->spawnType;
        // A type from SpawnTypeCount up belongs to no slot. A count already at 0 stays there, as
        // the unsigned value would wrap to its maximum and block the slot.
        if (type < SpawnTypeCount && counts[type] > 0) --counts[type];
        return true;
    });
}

// Cuts towards zero, so 3.9 gives 3 and -0.5 gives 0.
int32_t truncated(float value) {
    return int32_t(value);
}

} // namespace

void updateLayerObjects(GameLayer& layer, uint32_t elapsedMs, SpawnCounts& counts) {
    for (auto& object : layer.behind) object->update(elapsedMs);
    for (auto& object : layer.front) object->update(elapsedMs);
    // Deleting waits until both lists are updated, since erasing inside the loops above would
    // invalidate their iterators.
    removeDead(layer.behind, counts);
    removeDead(layer.front, counts);
}

// Animated objects.

void AnimatedObject::setState(uint32_t n) {
    // Must come before the table lookup, because StateDead is no index into states. The old state
    // stays set, so current() remains usable until the object is deleted.
    if (n == StateDead) {
        flags |= ObjectDead;
        return;
    }
    const AnimState& next = animated().states[n];
    frameTimer = 0;
    // Drawn once per entry: all frames of the state, loops included, share this time. With 100 and
    // 200 it is 100 to 199 ms.
    frameTime = gameRandomBetween(next.minFrameMs, next.maxFrameMs);
    switch (next.motion) {
    case MotionRise:
        // Starts param pixels below the first path point, and move() lifts it back: a path y of
        // 300 with param 40 starts at 340.
        x = path[0].x;
        y = float(path[0].y) + next.param;
        progress = 0;
        break;
    case MotionSink:
        progress = 0;
        break;
    case MotionDown:
    case MotionUp:
        progress = 0;
        moveStartY = y;
        break;
    case MotionWait:
        progress = 0;
        // state still holds the previous state here. Only an object entering its first state is
        // put on the path's start; a later wait leaves it where it stands.
        if (state == StateDead) {
            x = path[0].x;
            y = path[0].y;
        }
        break;
    case MotionPath:
        // The object stands on point 0, so point 1 is the first target and the path needs at least
        // two points.
        progress = 1.0f;
        x = path[0].x;
        y = path[0].y;
        break;
    default:
        break;
    }
    // Assigned after the switch, which reads the old state, and before setFrame, which reads the
    // new one through current().
    state = n;
    setFrame(0);
}

void AnimatedObject::setFrame(uint32_t i) {
    const AnimState& s = current();
    frameIndex = i;
    if (i == 0) {
        alternate = false;
        // gameRandom() / 128 is 0 to 255, so an altChance of 63 picks the alternate in 64 of 256
        // cases. States without alternates draw no number; drawing one anyway would shift all
        // later random choices of a replay.
        if (s.altFrames != nullptr && s.altCount != 0 && s.altChance != 0)
            alternate = s.altChance >= gameRandom() / 128;
    }
    frame = (alternate ? s.altFrames : s.frames)[i];
}

void AnimatedObject::update(uint32_t elapsedMs) {
    frameTimer += elapsedMs;
    if (frameTimer >= frameTime) {
        // The surplus is dropped and one update moves on by one frame at most: with a frameTime of
        // 100 and updates of 30 ms the frame changes after 120 ms.
        frameTimer = 0;
        const AnimState& s = current();
        const uint32_t length = alternate ? s.altCount : s.frameCount;
        if (length > frameIndex + 1)
            setFrame(frameIndex + 1);
        else if (s.motion == MotionPlayOnce)
            setState(s.next);
        else
            setFrame(0);
    }
    // The sequence's end may have led to StateDead. Otherwise move() already runs the state just
    // entered, with the full elapsedMs.
    if (dead()) return;
    move(elapsedMs);
}

void AnimatedObject::move(uint32_t elapsedMs) {
    const AnimState& s = current();
    // speed is in pixels per second: 50 over 40 ms gives 2 pixels.
    const float d = float(s.speed) * float(elapsedMs) * 0.001f;
    switch (s.motion) {
    case MotionRise:
        y -= d;
        if (truncated(y) <= int32_t(path[0].y)) {
            y = path[0].y;
            setState(s.next);
        }
        break;
    case MotionSink:
        y += d;
        progress += d;
        if (truncated(progress) >= int32_t(s.param)) setState(s.next);
        break;
    case MotionWait:
        // Such a state has no timed end; a hit can still leave it.
        if (s.param == MotionWaitForever) break;
        progress += float(elapsedMs);
        if (float(s.param) * 1000.0f <= progress) setState(s.next);
        break;
    case MotionDown:
    case MotionUp: {
        const float sign = s.motion == MotionDown ? 1.0f : -1.0f;
        // With param 100, progress 99 and d 3 the object ends at 100, not at 102.
        if (progress + d >= float(s.param)) {
            y = moveStartY + sign * float(s.param); // the move totals exactly param, whatever the frames
            setState(s.next);
        } else {
            y += sign * d;
            progress += d;
        }
        break;
    }
    case MotionPath:
        if (d > 0) followPath(d);
        break;
    default:
        break;
    }
}

// Walks d pixels along the path; one step may pass several points.
void AnimatedObject::followPath(float d) {
    while (d > 0) {
        const PathPoint& target = path[truncated(progress)];
        const float dx = float(target.x) - x, dy = float(target.y) - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // d is above 0 here, so two equal points (distance 0) take this branch and never reach the
        // division below. What is left of d goes into the next leg.
        if (distance <= d) { // the point is reached: stand on it exactly
            x = target.x;
            y = target.y;
            d -= distance;
        } else {
            x += dx / distance * d;
            y += dy / distance * d;
            d = 0;
        }
        if (truncated(x) == target.x && truncated(y) == int32_t(target.y)) {
            progress += 1.0f;
            // setState may have reset progress and the position, so the rest of d is dropped.
            if (uint32_t(truncated(progress)) >= pathLength) {
                setState(current().next);
                return;
            }
        }
    }
}

bool AnimatedObject::hit(uint8_t hitState) {
    // On false the caller gives no points, yet the shot still ends at this object.
    if (!current().hittable) return false;
    setState(hitState);
    return true;
}

// Letters.

void LetterObject::setState(uint32_t n) {
    if (n >= LetterStateCount) {
        flags |= ObjectDead;
        return;
    }
    state = n;
    const LetterState& s = current();
    frameTimer = 0;
    frameTime = gameRandomBetween(s.minFrameMs, s.maxFrameMs);
    frameIndex = 0;
    frame = s.frames[0];
    progress = 0;
    if (s.motion == LetterFallIn) y = LetterRestY - float(LetterTravel);
}

void LetterObject::update(uint32_t elapsedMs) {
    frameTimer += elapsedMs;
    if (frameTimer >= frameTime) {
        frameTimer = 0;
        // The frames just loop; only the motion below ends a letter's state.
        frameIndex = frameIndex + 1 < current().frameCount ? frameIndex + 1 : 0;
        frame = current().frames[frameIndex];
    }
    if (dead()) return;
    const LetterState& s = current();
    // param is pixels per second for the two moves but seconds for LetterWait, where 2 waits 2000
    // ms.
    const float d = float(s.param) * float(elapsedMs) * 0.001f;
    switch (s.motion) {
    case LetterWait:
        progress += float(elapsedMs);
        if (float(s.param) * 1000.0f <= progress) setState(s.next);
        break;
    case LetterFallIn:
        if (truncated(progress + d) < int32_t(LetterTravel)) {
            progress += d;
            y += d;
        } else {
            y = LetterRestY; // lands exactly LetterTravel below its start, whatever the frames
            setState(s.next);
        }
        break;
    case LetterRiseOut:
        if (truncated(progress + d) < int32_t(LetterTravel)) {
            progress += d;
            y -= d;
        } else {
            setState(s.next);
        }
        break;
    default:
        break;
    }
}

bool LetterObject::onAreaShot(ObjectHost& host) {
    if (current().notShootable) return false;
    // Entering the state draws its frame time before the word is drawn below; swapping the two
    // would change a replay.
    setState(3);
    const LetterWords& words = *letter().words;
    host.showWord(words.words[currentLanguage()][gameRandomChoice(words.count)], desc->pointsArea > 0);
    return true;
}

// Floating texts.

namespace {

// Objects keep only a pointer to their description, so this one must outlive every text.
constexpr ObjectDesc FloatingTextDesc = {0, ObjectUncounted, 0, 0, 1, 0, 0, ObjectNoSound, ObjectNoSound};
constexpr float FloatingTextSpeed = 0.05f; // pixels per ms upwards
constexpr float FloatingTextTop = 20.0f;
constexpr Rect ScreenClip = {0, 0, ScreenWidth, ScreenHeight};

} // namespace

FloatingText::FloatingText(float atX, float atY, const char* shown) : GameObject(FloatingTextDesc) {
    x = atX;
    y = atY;
    // Copies at most 63 characters; text starts zeroed, so its last byte always ends the string.
    std::strncpy(text, shown, TextSize - 1);
}

void FloatingText::update(uint32_t elapsedMs) {
    y -= float(elapsedMs) * FloatingTextSpeed;
    // From y 200 a text lives 3600 ms. One created at y 20 or higher up goes at its first update.
    if (!(y > FloatingTextTop)) flags |= ObjectDead;
}

void FloatingText::draw(Surface& back, const ImageSet& images, uint32_t offset) {
    drawText(images, back, GameSlotScore, text, TextSize, truncated(x) - int32_t(offset), truncated(y),
             &ScreenClip);
}

} // namespace kax
