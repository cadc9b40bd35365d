// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GamepadControls.h"

#include "graphics/Screen.h"
#include "platform/window/VirtualKeys.h"
#include "settings/GameKeys.h"

#include <algorithm>
#include <cmath>

namespace kax {
namespace {

enum PadMeaning : uint8_t { MeansLeftButton, MeansRightButton, MeansGameKey, MeansKey, MeansPointer };

struct PadMapping {
    PadMeaning meaning;
    uint8_t value; // the game key's index, or the virtual key
};

constexpr PadMapping Mappings[PadButtonCount] = {
    {MeansLeftButton, 0},                // A
    {MeansRightButton, 0},               // B
    {MeansGameKey, GameKeySwitchWeapon}, // X
    {MeansGameKey, GameKeySwitchWeapon}, // Y
    {MeansKey, VkEscape},                // Back
    {MeansKey, VkPause},                 // Start
    {MeansGameKey, GameKeyScrollLeft},   // left shoulder
    {MeansGameKey, GameKeyScrollRight},  // right shoulder
    {MeansPointer, 0},                   // d-pad up
    {MeansPointer, 0},                   // d-pad down
    {MeansPointer, 0},                   // d-pad left
    {MeansPointer, 0},                   // d-pad right
    {MeansRightButton, 0},               // left trigger
    {MeansLeftButton, 0},                // right trigger
};

// A stick axis beyond the dead zone, from -1 to 1.
float deflection(int32_t value) {
    const int32_t magnitude = std::abs(value);
    if (magnitude <= GamepadControls::StickDeadZone) return 0;
    const float share =
        float(magnitude - GamepadControls::StickDeadZone) / float(32767 - GamepadControls::StickDeadZone);
    return std::copysign(std::min(share, 1.0f), float(value));
}

// A frame longer than this (the loop stood still) moves the pointer no further.
constexpr uint32_t MaxStepMs = 100;

} // namespace

void GamepadControls::onButton(uint8_t button, bool down) {
    if (button >= PadButtonCount) return;
    const uint32_t bit = 1u << button;
    if (!down && (sceneHeld_ & bit) != 0) {
        sceneHeld_ &= ~bit;
        target_.padSceneButton(button, false);
        return;
    }
    if (down && target_.padSceneButton(button, true)) {
        sceneHeld_ |= bit;
        return;
    }
    if (down == ((mappedHeld_ & bit) != 0)) return; // a release whose press went elsewhere
    mappedHeld_ ^= bit;
    map(button, down);
}

void GamepadControls::map(uint8_t button, bool down) {
    const PadMapping& mapping = Mappings[button];
    switch (mapping.meaning) {
    case MeansLeftButton:
    case MeansRightButton:
        target_.padMouseButton(mapping.meaning == MeansLeftButton ? 0 : 1, down);
        break;
    case MeansGameKey:
        if (const uint8_t vk = gameKeys_[mapping.value]; vk != GameKeyUnbound) target_.padKey(vk, down);
        break;
    case MeansKey:
        target_.padKey(mapping.value, down);
        break;
    case MeansPointer:
        break; // advance reads mappedHeld_
    }
}

void GamepadControls::onStick(int32_t x, int32_t y) {
    stickX_ = x;
    stickY_ = y;
}

void GamepadControls::advance(uint32_t elapsedMs) {
    auto held = [&](uint8_t button) { return (mappedHeld_ >> button & 1u) != 0 ? 1.0f : 0.0f; };
    const float dx =
        std::clamp(deflection(stickX_) + held(PadButtonRight) - held(PadButtonLeft), -1.0f, 1.0f);
    const float dy = std::clamp(deflection(stickY_) + held(PadButtonDown) - held(PadButtonUp), -1.0f, 1.0f);
    if (dx == 0 && dy == 0) {
        heldMs_ = 0;
        return;
    }
    const uint32_t stepMs = std::min(elapsedMs, MaxStepMs);
    heldMs_ = std::min(heldMs_ + stepMs, RampMs);
    const float speed = SlowSpeed + (FastSpeed - SlowSpeed) * float(heldMs_) / float(RampMs);
    int32_t x = 0, y = 0;
    target_.padPointer(x, y);
    if (x != lastX_ || y != lastY_) { // the mouse moved it meanwhile: go on from there
        pointerX_ = float(x);
        pointerY_ = float(y);
    }
    pointerX_ = std::clamp(pointerX_ + dx * speed * float(stepMs), 0.0f, float(ScreenWidth - 1));
    pointerY_ = std::clamp(pointerY_ + dy * speed * float(stepMs), 0.0f, float(ScreenHeight - 1));
    lastX_ = int32_t(pointerX_);
    lastY_ = int32_t(pointerY_);
    if (lastX_ != x || lastY_ != y) target_.padMovePointer(lastX_, lastY_);
}

void GamepadControls::releaseAll() {
    for (uint8_t b = 0; b < PadButtonCount; ++b)
        if (((sceneHeld_ | mappedHeld_) >> b & 1u) != 0) onButton(b, false);
    stickX_ = stickY_ = 0;
    heldMs_ = 0;
}

} // namespace kax
