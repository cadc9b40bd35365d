// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/RulesScroll.h"

#include <algorithm>
#include <cstdlib>

namespace kax {

void RulesScroll::reset(uint32_t lineCount) {
    lineCount_ = lineCount;
    top_ = 0;
    dragging_ = false;
}

void RulesScroll::pageDown() {
    top_ = std::min(top_ + RulesPageLines, lastTop());
}

int32_t RulesScroll::thumbOffset() const {
    // Text that fits one page has nothing to scroll; returning here also keeps the unsigned
    // difference below from being zero or wrapping.
    if (lineCount_ <= RulesPageLines) return 0;
    const uint64_t t = uint64_t(top_) * RulesThumbTravel / (lineCount_ - RulesPageLines);
    return int32_t(std::min<uint64_t>(t, RulesThumbTravel));
}

Rect RulesScroll::thumbRect() const {
    const int32_t y = RulesBarTop + thumbOffset();
    return {RulesBarLeft, y, RulesBarRight, y + RulesThumbHeight};
}

bool RulesScroll::press(int32_t x, int32_t y) {
    if (x < RulesBarLeft || x > RulesBarRight - 1 || y < RulesBarTop || y > RulesBarBottom - 1) return false;
    const int32_t thumbTop = RulesBarTop + thumbOffset();
    // A press on the thumb leaves the text where it is and starts a drag; elsewhere on the bar it
    // pages towards the pointer.
    if (y >= thumbTop && y < thumbTop + RulesThumbHeight)
        dragging_ = true;
    else if (y < (2 * thumbTop + RulesThumbHeight) / 2)
        pageUp();
    else
        pageDown();
    return true;
}

void RulesScroll::dragTo(int32_t y) {
    y = std::clamp(y, RulesBarTop, RulesBarBottom);
    // The pointer's place on the whole bar sets the top line, wherever the thumb was gripped: the
    // bar's top gives 0, its bottom lastTop().
    top_ = uint32_t(uint64_t(lastTop()) * uint32_t(y - RulesBarTop) / uint32_t(RulesBarBottom - RulesBarTop));
}

void RulesScroll::wheel(int32_t notches) {
    for (int32_t n = 0; n < std::abs(notches) * int32_t(RulesLinesPerNotch); ++n)
        notches > 0 ? lineUp() : lineDown();
}

} // namespace kax
