// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options board and the pause panel drawn into the back buffer with the menus' pictures (an
// image set in MenuImage's slot order).

#include "graphics/ImageSet.h"
#include "options/OptionsBoard.h"
#include "options/PausePanel.h"
#include "platform/display/Surface.h"

namespace kax {

// The board with its rows (the chosen one in the chosen font) and the notes below them.
void drawOptionsBoard(const ImageSet& images, Surface& back, const OptionsBoard& board);
// The panel with its three buttons, the chosen one lit.
void drawPausePanel(const ImageSet& images, Surface& back, const PausePanel& panel);

} // namespace kax
