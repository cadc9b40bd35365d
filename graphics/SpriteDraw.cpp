// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/SpriteDraw.h"

#include "graphics/Screen.h"

namespace kax {

// Computes where a sprite frame lands on the screen and which part of its sheet it shows, then
// clips and blits it. The other frameRect overloads go from slot to description to record and end
// here. A FramePlacement carries the result onward: clipping adjusts its rectangle and sheet point
// together, and blitFrame derives the source from both. Clipping therefore belongs before the
// blit, as in drawFrameAt.
bool frameRect(const SpriteFrame& frame, int32_t x, int32_t y, FramePlacement& placement) {
    placement.rect = {x - frame.left, y - frame.up, x + frame.right, y + frame.down};
    placement.sheet = {frame.sheetX, frame.sheetY};
    return true;
}

bool frameRect(const uint8_t* description, uint32_t size, uint32_t frame, int32_t x, int32_t y,
               FramePlacement& placement) {
    SpriteFrame record;
    return readSpriteFrame(description, size, frame, record) && frameRect(record, x, y, placement);
}

bool frameRect(const ImageSet& set, uint32_t slot, uint32_t frame, int32_t x, int32_t y,
               FramePlacement& placement, const ImageSlot** slotOut) {
    const ImageSlot* s = set.find(slot);
    if (s == nullptr) return false;
    // Set before the frame is looked up, so the caller may get a slot even when the result is
    // false.
    if (slotOut != nullptr) *slotOut = s;
    // The description stays inside the archive's mapping for as long as the set is loaded.
    return frameRect(s->description.data, s->description.dataSize, frame, x, y, placement);
}

bool clipToRect(FramePlacement& placement, const Rect& clip) {
    Rect& r = placement.rect;
    // A left edge at -5 cut to 0 moves sheet.x from 40 to 45, so the remaining pixels stay in
    // place. Cuts on the right or bottom need no such shift.
    if (r.left < clip.left) {
        placement.sheet.x += clip.left - r.left;
        r.left = clip.left;
    }
    if (r.right > clip.right) r.right = clip.right;
    if (r.top < clip.top) {
        placement.sheet.y += clip.top - r.top;
        r.top = clip.top;
    }
    if (r.bottom > clip.bottom) r.bottom = clip.bottom;
    // A false result still leaves the placement changed, possibly with crossed edges.
    return r.left < r.right && r.top < r.bottom;
}

bool clipToScreen(FramePlacement& placement) {
    return clipToRect(placement, {0, 0, ScreenWidth, ScreenHeight});
}

bool blitFrame(Surface& back, const FramePlacement& placement, const Surface& sheet, bool keyed) {
    const Rect& r = placement.rect;
    const Rect source{placement.sheet.x, placement.sheet.y, placement.sheet.x + r.width(),
                      placement.sheet.y + r.height()};
    return back.blit(r, sheet, source, keyed);
}

bool blitRect(Surface& back, const Rect& source, const Surface& sheet, Point destination, bool keyed) {
    const Rect r{destination.x, destination.y, destination.x + source.width(),
                 destination.y + source.height()};
    return back.blit(r, sheet, source, keyed);
}

void drawFrameAt(Surface& back, const ImageSet& set, uint32_t slot, uint32_t frame, int32_t x, int32_t y) {
    FramePlacement placement;
    const ImageSlot* s = nullptr;
    if (!frameRect(set, slot, frame, x, y, placement, &s) || s->surface == nullptr) return;
    if (clipToScreen(placement)) blitFrame(back, placement, *s->surface, true);
}

} // namespace kax
