// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game scene's constant content: the names of its pictures in slot order, and the five
// parallax layers of its panorama.

#include "graphics/ImageName.h"
#include "graphics/LayerDesc.h"

#include <cstdint>

namespace kax {

// The layer sheets, objects, letters, fonts and panel, and the word fonts' smaller size.
extern const ImageName gameImages[12];

constexpr uint32_t LayerCount = 5;
// Layers 0 (farthest) to 4 (nearest).
extern const LayerDesc layerDescs[LayerCount];

} // namespace kax
