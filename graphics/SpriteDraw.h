// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing sprite frames at a hot spot, clipping them to the screen and blitting them from their
// sheet into the back buffer. Nothing here keeps state between calls; each call that needs a sheet's
// description maps it for its own duration. A frame number beyond the end of a description (or a
// sheet without one) is refused, never read.

#include "graphics/ImageSet.h"
#include "graphics/SpriteSheet.h"
#include "platform/display/Geometry.h"
#include "platform/display/Surface.h"

#include <cstdint>

namespace kax {

// Where a frame goes on screen and where its pixels start in the sheet.
struct FramePlacement {
    Rect rect;   // destination, right and bottom exclusive
    Point sheet; // top left of the source in the sheet picture
};

// The frame with its hot spot at (x, y): rect (x - left, y - up) to (x + right, y + down), sheet
// point (sheetX, sheetY). False when the description has no such frame.
bool frameRect(const uint8_t* description, uint32_t size, uint32_t frame, int32_t x, int32_t y,
               FramePlacement& placement);
bool frameRect(const SpriteFrame& frame, int32_t x, int32_t y, FramePlacement& placement);
// The same for a frame of a set's slot; also hands out the slot, for its mask. False when the set is
// not loaded, the slot does not exist or its description has no such frame.
bool frameRect(const ImageSet& set, uint32_t slot, uint32_t frame, int32_t x, int32_t y,
               FramePlacement& placement, const ImageSlot** slotOut = nullptr);

// Clips to (0, 0)-(640, 480), moving the sheet point by what was cut on the left or top; false when
// nothing is left.
bool clipToScreen(FramePlacement& placement);
// Clips to any rectangle the same way.
bool clipToRect(FramePlacement& placement, const Rect& clip);

// Blits the placement's rectangle from the sheet, with the sheet's colour key when keyed.
bool blitFrame(Surface& back, const FramePlacement& placement, const Surface& sheet, bool keyed);
// Blits an explicit source rectangle of the sheet to the same size at a destination point.
bool blitRect(Surface& back, const Rect& source, const Surface& sheet, Point destination, bool keyed);
// Places, clips and blits (keyed) frame of a set's slot with its hot spot at (x, y).
void drawFrameAt(Surface& back, const ImageSet& set, uint32_t slot, uint32_t frame, int32_t x, int32_t y);

} // namespace kax
