// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ImageName.h"

namespace kax {

const ImageName applicationImages[1] = {
    {"GameUi", 1, ImageDescriptionSprites},
};

} // namespace kax
