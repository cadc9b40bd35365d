// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/HubContent.h"

namespace kax {

const ImageName highscoreImages[4] = {
    {"SpriteMenu", 0, ImageDescriptionSprites},
    {"HiShowFont", 0, ImageDescriptionFont},
    {"HiEnterFont", 0, ImageDescriptionFont},
    {"HiInstrFont", 0, ImageDescriptionFont},
};

} // namespace kax
