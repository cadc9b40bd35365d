// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameContent.h"

namespace kax {
namespace {

// These fixed tables give the scene its pictures by slot and its layers; a layer takes its tiles
// as frame numbers from this shared list.
constexpr uint8_t FirstTiles[30] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

} // namespace

// The index of an entry is its slot number, which GameSlot and the layers rely on, so entries must
// keep their order.
const ImageName gameImages[12] = {
    {"SpriteLayer1", 0, ImageDescriptionSprites},   {"SpriteLayer2", 1, ImageDescriptionSprites},
    {"SpriteLayer3", 1, ImageDescriptionSprites},   {"SpriteLayer4", 1, ImageDescriptionSprites},
    {"SpriteObjs", 1, ImageDescriptionSprites},     {"GameLetters", 1, ImageDescriptionSprites},
    {"GameWordGood", 0, ImageDescriptionFont},      {"GameWordBad", 0, ImageDescriptionFont},
    {"GameScore", 0, ImageDescriptionFont},         {"GamePanel", 0, ImageDescriptionSprites},
    {"GameWordGoodSmall", 0, ImageDescriptionFont}, {"GameWordBadSmall", 0, ImageDescriptionFont},
};

// Layer 3 has no tiles, so only its objects can end a shot there.
const LayerDesc layerDescs[LayerCount] = {
    {1600, FirstTiles, 20, 0, 0}, {2400, FirstTiles, 30, 1, 1}, {3200, FirstTiles, 28, 2, 1},
    {3200, nullptr, 0, 2, 1},     {640, FirstTiles, 8, 3, 1},
};

} // namespace kax
