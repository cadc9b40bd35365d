// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's events as the game reads them: plain values without SDL, so a demo file can hold
// them and tools can make them.

#include <cstdint>

namespace kax {

// A gamepad's buttons by their place on a common controller; the triggers count as buttons.
enum PadButton : uint8_t {
    PadButtonA = 0, // the lower of the four face buttons
    PadButtonB,     // the right one
    PadButtonX,     // the left one
    PadButtonY,     // the upper one
    PadButtonBack,
    PadButtonStart,
    PadButtonLeftShoulder,
    PadButtonRightShoulder,
    PadButtonUp, // the four of the d-pad
    PadButtonDown,
    PadButtonLeft,
    PadButtonRight,
    PadButtonLeftTrigger,
    PadButtonRightTrigger,
    PadButtonCount,
};

struct WindowEvent {
    enum Type : uint8_t {
        FocusGained,
        FocusLost,
        CloseRequest, // the player closed the window
        Quit,         // the quit request posted by the program, or the session ending
        KeyDown,      // auto-repeat presses arrive as further KeyDown
        KeyUp,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
        PadButtonDown, // a gamepad's button or trigger
        PadButtonUp,
        PadStick,    // a gamepad's left stick moved: x, y from -32768 (left, up) to 32767
        MouseWheel,  // the wheel turned by y notches, positive away from the player
        PointerLeft, // the pointer left the window: its last place is no longer where it is
        // The pointer is at x, y without the player moving it: its first report over the window
        // (the window appeared or changed under a resting pointer), or the program putting it
        // back after a change of the window's mode. The pointer's place, but no choice of the player's.
        PointerPlaced,
    };
    Type type;
    uint8_t vk = 0;       // keys: the virtual key
    uint8_t button = 0;   // mouse buttons: 0 left, 1 right, 2 middle; gamepad buttons: a PadButton
    int32_t x = 0, y = 0; // mouse: game pixels, at the picture's edge over the bars beside it
};

} // namespace kax
