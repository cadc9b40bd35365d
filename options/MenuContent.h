// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menus' pictures: the hub's sheet "SpriteMenu" and its fonts, in the hub's slot order, and
// the frames of the sheet that the options board and the pause panel draw.

#include "graphics/ImageName.h"

#include <cstdint>

namespace kax {

enum MenuImage : uint32_t {
    MenuImageSheet = 0,      // "SpriteMenu"
    MenuImageFont = 1,       // "HiShowFont": the rows
    MenuImageChosenFont = 2, // "HiEnterFont": the chosen row
    MenuImageSmallFont = 3,  // "HiInstrFont": the notes below
};

extern const ImageName menuImages[4];

enum MenuFrame : uint8_t {
    MenuFrameOptionsLit = 22,   // the hub's options button, under the pointer or pressed
    MenuFrameOptions = 23,      // and as it rests
    MenuFrameOptionsBoard = 24, // the board the options are written on
    MenuFramePauseBoard = 25,   // the pause panel's board
    MenuFramePlaque = 26,       // a wide empty button at (0, 0), for a label of its own
    MenuFramePlaqueLit = 27,
};
constexpr uint32_t MenuFrameCount = 28;
// The empty button's size.
constexpr int32_t MenuPlaqueWidth = 220, MenuPlaqueHeight = 36;

} // namespace kax
