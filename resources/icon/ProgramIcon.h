// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, drawn from shapes at any size: a crosshair over a sun on a sky-blue tile. The
// icon theme's files (tools/kax-icon), the scalable icon (resources/linux/icons/) and the game
// window's icon all show it.

#include <cstdint>
#include <vector>

namespace kax {

// size x size pixels, rows top to bottom, four bytes each: red, green, blue, alpha (not
// premultiplied). Small sizes are drawn one sample per pixel centre, so that their edges stay
// sharp; larger ones are smoothed with 4 x 4 samples per pixel.
std::vector<uint8_t> drawProgramIcon(int size);

} // namespace kax
