// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What of a rectangle is left to see when other rectangles lie over it: the rectangle minus the
// union of the covers, as disjoint rectangles in horizontal bands from top to bottom. A deferred
// back buffer uses it to leave out the parts of a blit that a later opaque blit paints over.

#include "platform/display/Geometry.h"

#include <vector>

namespace kax {

// Replaces out with the parts of area that none of covers overlaps. The covers may overlap each
// other and reach outside area; scratch is working space kept by the caller between calls.
void visibleParts(const Rect& area, const std::vector<Rect>& covers, std::vector<Rect>& out,
                  std::vector<int32_t>& scratch);

} // namespace kax
