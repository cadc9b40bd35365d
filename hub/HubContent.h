// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The highscore scene's pictures in slot order: its sheet and fonts.

#include "graphics/ImageName.h"

namespace kax {

extern const ImageName highscoreImages[4];

} // namespace kax
