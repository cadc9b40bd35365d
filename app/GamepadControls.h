// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a gamepad means to the game. The left stick and the d-pad move the pointer, faster the
// longer they are held; A or the right trigger is the left mouse button (shoot, click), B or the
// left trigger the right one (reload); X or Y is the weapon key, the shoulder buttons the scroll
// keys, Start is Pause and Back is Escape. The current scene may take a button for itself first
// (the hub's name editor takes the d-pad and A); a button's release goes where its press went.

#include "platform/window/Events.h"

#include <array>
#include <cstdint>

namespace kax {

// Where the gamepad's meaning goes: the input the keyboard and mouse would give, and the scene.
class PadTarget {
public:
    virtual ~PadTarget() = default;
    virtual void padKey(uint8_t vk, bool down) = 0;
    virtual void padMouseButton(uint32_t button, bool down) = 0;
    // Where the pointer is now, and a move of it.
    virtual void padPointer(int32_t& x, int32_t& y) const = 0;
    virtual void padMovePointer(int32_t x, int32_t y) = 0;
    // The current scene's refusal: true when it took the button.
    virtual bool padSceneButton(uint8_t button, bool down) = 0;
};

class GamepadControls {
public:
    // The pointer's speed in game pixels per millisecond: at first, and after RampMs held.
    static constexpr float SlowSpeed = 0.15f, FastSpeed = 0.9f;
    static constexpr uint32_t RampMs = 700;
    // Stick positions nearer the middle than this count as the middle.
    static constexpr int32_t StickDeadZone = 8000;

    // gameKeys: the weapon key and the two scroll keys (0xFF: none).
    GamepadControls(PadTarget& target, const std::array<uint8_t, 3>& gameKeys)
        : target_(target), gameKeys_(gameKeys) {}

    void onButton(uint8_t button, bool down);
    void onStick(int32_t x, int32_t y);
    // Moves the pointer for a frame of elapsedMs.
    void advance(uint32_t elapsedMs);
    // Lets go of everything held (the window lost the focus, a demo took over).
    void releaseAll();

private:
    // The key or mouse button a button stands for.
    void map(uint8_t button, bool down);

    PadTarget& target_;
    const std::array<uint8_t, 3>& gameKeys_;
    uint32_t sceneHeld_ = 0;  // buttons whose press the scene took
    uint32_t mappedHeld_ = 0; // buttons whose press went out as keys, mouse buttons or moves
    int32_t stickX_ = 0, stickY_ = 0;
    uint32_t heldMs_ = 0; // how long the pointer has been moving
    float pointerX_ = 0, pointerY_ = 0;
    int32_t lastX_ = -1, lastY_ = -1; // the pointer as last moved here
};

} // namespace kax
