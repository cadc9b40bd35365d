// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules text as the hub shows it: lines broken at carriage returns and wrapped to the rules
// view's width with the rules font. A line is a view into the text, so the text must outlive it.

#include "graphics/FontText.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kax {

// A line is wrapped once its width reaches this many pixels.
constexpr int32_t RulesWrapWidth = 435;

// The lines of text: a carriage return ends a line (the line feed after it starts the next one;
// a line feed alone drops what came since the last line end), a line wraps after its last space
// once it is too wide, or at the character that made it too wide when it has no space. Spaces at
// a wrap stay at the end of the line they follow.
std::vector<std::string_view> layOutRules(std::string_view text, const FontView& font);

// The pen x after drawing a line from x: tabs move to the next multiple of 32 of the screen x.
int32_t rulesLineEnd(std::string_view line, const FontView& font, int32_t x);

} // namespace kax
