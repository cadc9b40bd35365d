// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/MenuContent.h"

namespace kax {

const ImageName menuImages[4] = {
    {"SpriteMenu", 0, ImageDescriptionSprites},
    {"HiShowFont", 0, ImageDescriptionFont},
    {"HiEnterFont", 0, ImageDescriptionFont},
    {"HiInstrFont", 0, ImageDescriptionFont},
};

} // namespace kax
