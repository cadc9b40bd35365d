// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the presenter shows the frame inside the game window, kept with the SDL window, so that
// pointer positions in window pixels become frame pixels whoever draws the picture.

#include <cstdint>

struct SDL_Window;

namespace kax {

struct PictureMapping {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0; // 0: nothing shown yet
    int32_t height = 0;
    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
    // The window's size in the units of pointer positions and in the pixels the picture is placed
    // in: they differ on an output with a scale (Wayland), where SDL reports positions unscaled.
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    // The frame pixel the pointer is to be put back over once the picture has its new place, and
    // where it was put (window units): a window manager may pass through sizes on its way to the
    // last, so the pointer follows each new place until it is moved.
    bool pointerHeld = false;
    int32_t heldX = 0;
    int32_t heldY = 0;
    bool pointerPut = false;
    int32_t putX = 0;
    int32_t putY = 0;
    bool putUnseen = false; // the motion of the last put has not come yet
    // SDL itself puts the pointer back at its place in window units once the new mode is set, before
    // the program puts it over its frame pixel: that motion, to the place before the switch, is SDL's.
    bool restoreUnseen = false;
    int32_t restoreX = 0;
    int32_t restoreY = 0;
};

// Keeps mapping (which the caller keeps alive) with the window; null forgets it.
void setPictureMapping(SDL_Window* window, PictureMapping* mapping);
// A position in window units as a frame pixel: over the bars beside the picture, the nearest
// pixel at its edge. Left as it is when the window shows no picture.
void windowToFrame(SDL_Window* window, int32_t& x, int32_t& y);

// A switch between full screen and a window keeps the pointer over the same frame pixel, whatever
// the window system does with it: the window notes that pixel before the switch (when the pointer is
// over the window), and the presenter puts the pointer back over it once it has placed the picture
// anew (where the window system lets a program move the pointer: X11, not Wayland), and again at
// each new place until the pointer is moved.
void holdPointer(SDL_Window* window);
// onlyAgain: only where the pointer was put back at the picture's new place already (a move of the
// window may come before its new size).
void putBackPointer(SDL_Window* window, bool onlyAgain = false);
// Whether a motion with relative motion to (x, y), window units, is the one the last put makes:
// the first such motion after a put, at its place; or SDL's own put back after the switch.
bool isPutBackMotion(SDL_Window* window, int32_t x, int32_t y);

} // namespace kax
