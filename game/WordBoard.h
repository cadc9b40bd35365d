// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The word board in the middle of the booth's counter, part of layer 4's picture
// (content/art/layers.py, WORD_BOARD): the falling letters' words and the captions of the spoken
// effects are written on it, centred, in the full-size word font when they fit and in the smaller
// size of the same font when they do not. The content build and the content tests check that every
// word fits in one of the two.

#include "graphics/FontText.h"

#include <cstdint>

namespace kax {

constexpr int32_t WordBoardCentre = 324;
// The inside of the board, 188 to 460, less 6 pixels a side for the glyphs' outline.
constexpr uint32_t WordBoardTextWidth = 260;
// The board shows at most this many characters of a text.
constexpr uint32_t WordBoardMaxLength = 32;

// Whether the text, drawn in the font, fits the board.
bool fitsWordBoard(const FontView& font, const char* text);

} // namespace kax
