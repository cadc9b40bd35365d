// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words the falling letters carry: catching letter k with the area shot shows one of its words in
// the word panel. Letters 0 to 5 carry things one is glad to be rid of, 6 to 11 things one likes.
// The table is compiled from content/text/words.txt (German) and words-en.txt (English), which give
// each letter the same number of words; its texts are code page 1252.

#include "resources/Language.h"

#include <cstdint>

namespace kax {

constexpr unsigned WordTableLetterCount = 12;
// How many words each letter carries.
constexpr uint8_t WordTableCounts[WordTableLetterCount] = {4, 3, 3, 4, 3, 3, 3, 3, 2, 4, 3, 2};

struct LetterWords {
    const char* const* words[LanguageCount]; // per language, count zero-terminated strings
    uint8_t count;
};

// Constant-initialised, so other tables may take its pointers during their own initialisation.
extern const LetterWords WordTableLetters[WordTableLetterCount];

} // namespace kax
