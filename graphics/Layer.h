// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One parallax layer of the game panorama: the objects drawn behind its tiles, the tiles, and the
// objects in front of them. The layer owns its objects; the game decides how an object draws itself
// (its own drawing or its sheet frame), so the object type is the game's.

#include "graphics/ImageSet.h"
#include "graphics/LayerDesc.h"
#include "platform/display/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kax {

// Draws the layer's tiles with the world moved offset pixels left, each clipped to the screen and
// blitted keyed when the layer is.
void drawLayerTiles(Surface& back, const ImageSet& set, const LayerDesc& desc, uint32_t offset);

template <class Object>
class Layer {
public:
    // Empties both lists and takes the description, which outlives the layer.
    void reset(const LayerDesc& description) {
        clear();
        desc = &description;
    }
    // Deletes every object.
    void clear() {
        behind.clear();
        front.clear();
    }
    // Draws behind objects, tiles and front objects at the scroll position; drawObject(object, offset)
    // draws one object of the layer whose world is moved offset pixels left.
    template <class DrawObject>
    void draw(Surface& back, const ImageSet& set, uint32_t scroll, DrawObject&& drawObject) {
        if (desc == nullptr) return;
        const uint32_t offset = layerOffset(*desc, scroll);
        for (auto& object : behind) drawObject(*object, offset);
        drawLayerTiles(back, set, *desc, offset);
        for (auto& object : front) drawObject(*object, offset);
    }
    uint32_t offset(uint32_t scroll) const { return desc != nullptr ? layerOffset(*desc, scroll) : 0; }

    std::vector<std::unique_ptr<Object>> behind; // kept in insertion order
    std::vector<std::unique_ptr<Object>> front;
    const LayerDesc* desc = nullptr;
};

} // namespace kax
