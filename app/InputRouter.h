// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Routes the player's input one way: keys, then the mouse, then the gamepad, whose meaning becomes
// the keys and mouse buttons it stands for. A key goes to the program's own keys or the current
// scene first, then into the key state the scenes poll; a pointer move likewise.

#include "app/GamepadControls.h"
#include "app/SceneDirector.h"

#include <array>
#include <cstdint>

namespace kax {

class KeyboardHook;
class MouseHook;

// What the program's own keys do; the scenes never see them (F2, a new game, the router does itself).
class ProgramKeys {
public:
    virtual ~ProgramKeys() = default;
    virtual void minimise() = 0;         // F1
    virtual void screenshot() = 0;       // F12
    virtual void toggleFullScreen() = 0; // Alt+Enter
};

class InputRouter final : private PadTarget {
public:
    // gameKeys: the weapon key and the two scroll keys, which the gamepad's buttons stand for.
    InputRouter(SceneDirector& scenes, KeyboardHook& keyboard, MouseHook& mouse, ProgramKeys& programKeys,
                const std::array<uint8_t, 3>& gameKeys);

    // A key went down (auto-repeat included) or up.
    void key(uint8_t vk, bool down);
    // The pointer is at (x, y); a move to where it is already is no move.
    void movePointer(int32_t x, int32_t y);
    // The pointer is at (x, y) without the player having moved it: the scene is not told, and a
    // place the player did not choose makes no stale one known (the edges wait for a real motion).
    void placePointer(int32_t x, int32_t y);
    // Outside the window the pointer's last place is stale: the view does not scroll by it.
    void pointerLeft();
    // button: 0 left, 1 right, 2 middle, at the pointer.
    void mouseButton(uint32_t button, bool down);
    void mouseWheel(int32_t notches);
    void padButton(uint8_t button, bool down);
    void padStick(int32_t x, int32_t y);
    // Moves the pointer the gamepad holds for a frame of elapsedMs.
    void advance(uint32_t elapsedMs) { gamepad_.advance(elapsedMs); }
    // Lets go of the gamepad's buttons (the window lost the focus, a demo took over).
    void releasePad() { gamepad_.releaseAll(); }

private:
    // A key the program takes itself; true when it did.
    bool programKey(uint8_t vk, bool down);

    void padKey(uint8_t vk, bool down) override { key(vk, down); }
    void padMouseButton(uint32_t button, bool down) override { mouseButton(button, down); }
    void padPointer(int32_t& x, int32_t& y) const override;
    void padMovePointer(int32_t x, int32_t y) override { movePointer(x, y); }
    bool padSceneButton(uint8_t button, bool down) override;

    SceneDirector& scenes_;
    KeyboardHook& keyboard_;
    MouseHook& mouse_;
    ProgramKeys& programKeys_;
    GamepadControls gamepad_;
};

} // namespace kax
