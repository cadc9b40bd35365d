// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ImageName.h"

namespace kax {

const ImageName applicationImages[1] = {
    {"GameUi", 1, ImageDescriptionSprites},
};

const ImageName gameImages[10] = {
    {"SpriteLayer1", 0, ImageDescriptionSprites}, {"SpriteLayer2", 1, ImageDescriptionSprites},
    {"SpriteLayer3", 1, ImageDescriptionSprites}, {"SpriteLayer4", 1, ImageDescriptionSprites},
    {"SpriteObjs", 1, ImageDescriptionSprites},   {"GameLetters", 1, ImageDescriptionSprites},
    {"GameWordGood", 0, ImageDescriptionFont},    {"GameWordBad", 0, ImageDescriptionFont},
    {"GameScore", 0, ImageDescriptionFont},       {"GamePanel", 0, ImageDescriptionSprites},
};

const ImageName highscoreImages[4] = {
    {"SpriteMenu", 0, ImageDescriptionSprites},
    {"HiShowFont", 0, ImageDescriptionFont},
    {"HiEnterFont", 0, ImageDescriptionFont},
    {"HiInstrFont", 0, ImageDescriptionFont},
};

} // namespace kax
