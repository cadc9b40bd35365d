// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Layer.h"

#include "graphics/Screen.h"
#include "graphics/SpriteDraw.h"

namespace kax {

uint32_t layerOffset(const LayerDesc& desc, uint32_t scroll) {
    return ((desc.width & 0xFFFF) - uint32_t(ScreenWidth)) * scroll / LayerScrollRange;
}

void drawLayerTiles(Surface& back, const ImageSet& set, const LayerDesc& desc, uint32_t offset) {
    const ImageSlot* sheet = set.find(desc.slot);
    if (sheet == nullptr || sheet->surface == nullptr) return;
    const uint8_t* description = sheet->description.data;
    const uint32_t size = sheet->description.dataSize;
    for (uint32_t i = 0; i < desc.tileCount; ++i) {
        FramePlacement placement;
        // A tile's own left and up place it in the layer's world.
        if (!frameRect(description, size, desc.tiles[i], -int32_t(offset), 0, placement)) continue;
        if (clipToScreen(placement)) blitFrame(back, placement, *sheet->surface, desc.keyed != 0);
    }
}

} // namespace kax
