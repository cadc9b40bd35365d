// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which lines of the rules the view shows, and its scrollbar: the keys, the line buttons, a click
// on the bar beside the thumb (a page) and the dragged thumb. The top line always stays within 0
// and the last page's first line.

#include "platform/display/Geometry.h"

#include <cstdint>

namespace kax {

constexpr uint32_t RulesPageLines = 18;
constexpr uint32_t RulesLinesPerNotch = 3;
// The bar: two lines from y 119 to 381 at x 600 and 610; the thumb is 9 pixels high and travels
// 253 pixels.
constexpr int32_t RulesBarLeft = 600;
constexpr int32_t RulesBarRight = 611;
constexpr int32_t RulesBarTop = 119;
constexpr int32_t RulesBarBottom = 381;
constexpr int32_t RulesThumbHeight = 9;
constexpr int32_t RulesThumbTravel = 253;

class RulesScroll {
public:
    // A new text of lineCount lines, shown from its start.
    void reset(uint32_t lineCount);
    void toStart() { top_ = 0; }
    void toEnd() { top_ = lastTop(); }
    void pageUp() { top_ = top_ > RulesPageLines ? top_ - RulesPageLines : 0; }
    void pageDown();
    void lineUp() {
        if (top_ > 0) --top_;
    }
    void lineDown() {
        if (top_ + RulesPageLines < lineCount_) ++top_;
    }
    // The mouse wheel: a few lines a notch, up for notches away from the player.
    void wheel(int32_t notches);

    // The thumb's offset below the bar's top.
    int32_t thumbOffset() const;
    Rect thumbRect() const;
    // A left press at (x, y): on the thumb it starts dragging, above or below it a page moves.
    // False when (x, y) is not on the bar.
    bool press(int32_t x, int32_t y);
    void release() { dragging_ = false; }
    // The dragged thumb follows the pointer's y.
    void dragTo(int32_t y);

    uint32_t top() const { return top_; }
    uint32_t lineCount() const { return lineCount_; }
    bool dragging() const { return dragging_; }

private:
    uint32_t lastTop() const { return lineCount_ > RulesPageLines ? lineCount_ - RulesPageLines : 0; }

    uint32_t lineCount_ = 0;
    uint32_t top_ = 0;
    bool dragging_ = false;
};

} // namespace kax
