// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/WordBoard.h"

namespace kax {

bool fitsWordBoard(const FontView& font, const char* text) {
    return textWidth(font, text, WordBoardMaxLength) <= WordBoardTextWidth;
}

} // namespace kax
