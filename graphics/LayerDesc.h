// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant description of a parallax layer of the game panorama: how wide its world is, which
// frames of which sheet make its tiles, and whether the tiles are keyed (and then also stop shots).
// The game keeps its layers' descriptions and their object factories by layer number.

#include <cstdint>

namespace kax {

struct LayerDesc {
    uint32_t width;       // width of the layer's world in pixels (the lower 16 bits are used)
    const uint8_t* tiles; // frame numbers of the layer's sheet, drawn in this order
    uint8_t tileCount;
    uint8_t slot;  // game image slot of the layer's sheet
    uint8_t keyed; // nonzero: tiles use the colour key and their masks stop shots
};

// The scroll position runs from 0 (left edge) to this (right edge).
constexpr uint32_t LayerScrollRange = 2560;

// How far the layer's world is moved left at scroll position scroll (0 to 2560): at the end of the
// range its right edge meets the screen's.
uint32_t layerOffset(const LayerDesc& desc, uint32_t scroll);

} // namespace kax
