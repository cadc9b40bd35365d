// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/RulesLayout.h"

#include "graphics/FontDescription.h"

namespace kax {
namespace {

constexpr uint8_t Tab = 9;
constexpr uint8_t LineFeed = 10;
constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t Space = 32;
constexpr int32_t TabStop = 32;

} // namespace

std::vector<std::string_view> layOutRules(std::string_view text, const FontView& font) {
    FontHeader header;
    const bool hasHeader = readFontHeader(font.data, font.size, header);
    // Without a readable header no character counts as in the font.
    auto inFont = [&](uint8_t c) { return hasHeader && c >= header.firstChar && c <= header.lastChar; };

    std::vector<std::string_view> lines;
    size_t lineStart = 0;
    size_t breakAt = 0; // where the line may be wrapped: its last space
    int32_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == LineFeed) {
            // After a carriage return this moves the start past both line-end characters.
            lineStart = breakAt = i + 1;
            width = 0;
            continue;
        }
        if (c == CarriageReturn) {
            lines.push_back(text.substr(lineStart, i - lineStart));
            width = 0;
            continue;
        }
        // Rounds up to a stop before the tab's own advance is added: 33 becomes 64, while 64
        // stays.
        if (c == Tab) width = (width + TabStop - 1) / TabStop * TabStop;
        if (c == Space) breakAt = i;
        width += advanceOf(font, c);
        if (width < RulesWrapWidth) continue;
        width = 0; // what moves on to the next line is not counted again
        // Equal positions mean there is no later space to wrap at, so the line ends before
        // character i. Otherwise breakAt moves past the spaces and characters outside the font: if
        // the d of "ab cd" is too wide, the line is "ab " and the next starts at c.
        if (breakAt == lineStart) {
            lines.push_back(text.substr(lineStart, i - lineStart));
            lineStart = breakAt = i;
        } else {
            while (breakAt <= i && (text[breakAt] == ' ' || !inFont(uint8_t(text[breakAt])))) ++breakAt;
            lines.push_back(text.substr(lineStart, breakAt - lineStart));
            lineStart = breakAt;
        }
    }
    // Text after the last line end still becomes a line; text ending in a line feed adds none.
    if (lineStart < text.size()) lines.push_back(text.substr(lineStart));
    return lines;
}

int32_t rulesLineEnd(std::string_view line, const FontView& font, int32_t x) {
    for (char ch : line) {
        const uint8_t c = uint8_t(ch);
        if (c == 0) break;
        // A tab always moves on, even from a stop: 60 goes to 64, and 64 to 96.
        x = c == Tab ? (x / TabStop + 1) * TabStop : x + advanceOf(font, c);
    }
    return x;
}

} // namespace kax
