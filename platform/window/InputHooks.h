// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard and mouse state the game polls (keys down, pointer position), fed from the window's
// events by the game's input routing after it has handed each event to the current scene: the
// scene sees the event first, then the state changes, as the game expects.

#include <cstdint>

namespace kax {

class EventPump;
class Window;

class KeyboardHook {
public:
    // Starts tracking the window's keys; the keys already held count as down.
    bool install(Window& window);
    void remove();
    // Re-reads which keys are down (the focus came back).
    void refresh();
    bool isKeyDown(uint8_t vk) const { return (keyDown[vk / 32] >> (vk % 32) & 1u) != 0; }
    // A key went down (auto-repeat presses included) or up.
    void setKey(uint8_t vk, bool down);

    uint32_t keyDown[8] = {};

private:
    Window* window_ = nullptr;
};

class MouseHook {
public:
    bool install(Window& window, const EventPump& pump);
    void remove();
    // Re-reads the pointer position.
    void refresh();
    bool isInstalled() const { return window_ != nullptr; }
    void moveTo(int32_t x, int32_t y) {
        pointerX = x;
        pointerY = y;
    }

    // Game coordinates; the middle of the screen until the first report.
    int32_t pointerX = 320;
    int32_t pointerY = 240;
    // Cleared by a change of the display mode or the pointer leaving the window until the player
    // moves it (a place the window or the program gives it does not count).
    bool pointerSeen = true;

private:
    Window* window_ = nullptr;
    const EventPump* pump_ = nullptr;
};

} // namespace kax
