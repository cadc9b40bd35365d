// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the panorama view puts figures: points of the walkers' paths, the penalty characters' places
// and landed letters, each with the frame it shows and the layer list it is drawn in.

#include <cstddef>
#include <cstdint>

namespace kax {

struct PanoramaFigure {
    uint8_t layer; // 0 to 4
    uint8_t front; // nonzero: drawn after the layer's tiles
    uint8_t slot;  // game image slot of its sheet
    uint8_t frame;
    int16_t x; // hot spot in the layer's world
    int16_t y;
};

extern const PanoramaFigure panoramaFigures[];
extern const size_t panoramaFigureCount;

} // namespace kax
