// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled word table and the word board's fonts.

#include "game/WordTable.h"

#include "game/WordBoard.h"
#include "tests/content/PackedArchive.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace kax {
namespace {

TEST(WordTable, GivesEveryLetterItsDistinctWordsInEachLanguage) {
    for (unsigned language = 0; language < LanguageCount; ++language) {
        std::set<std::string> seen;
        unsigned total = 0;
        for (unsigned k = 0; k < WordTableLetterCount; ++k) {
            ASSERT_EQ(WordTableLetters[k].count, WordTableCounts[k]) << "letter " << k;
            for (unsigned w = 0; w < WordTableLetters[k].count; ++w) {
                const char* word = WordTableLetters[k].words[language][w];
                ASSERT_NE(word, nullptr);
                // The panel draws at most 32 characters.
                EXPECT_TRUE(std::strlen(word) > 0 && std::strlen(word) <= 32)
                    << "letter " << k << ": " << word;
                EXPECT_TRUE(seen.insert(word).second) << "twice: " << word;
                ++total;
            }
        }
        EXPECT_EQ(total, 37u) << languageCode(Language(language));
    }
}

// Every word of both tables fits the word board in its font's full size or in the smaller one, and
// each font draws all its characters.
TEST(WordTable, EveryWordFitsTheWordBoard) {
    for (const auto& [fontFile, smallFile] : {std::pair{"GameWordBad.fnt", "GameWordBadSmall.fnt"},
                                              std::pair{"GameWordGood.fnt", "GameWordGoodSmall.fnt"}}) {
        const FontView font = packedFont(fontFile), small = packedFont(smallFile);
        ASSERT_NE(font.data, nullptr) << fontFile;
        ASSERT_NE(small.data, nullptr) << smallFile;
        for (unsigned k = 0; k < WordTableLetterCount * LanguageCount; ++k) {
            const LetterWords& letter = WordTableLetters[k % WordTableLetterCount];
            for (unsigned w = 0; w < letter.count; ++w) {
                const char* word = letter.words[k / WordTableLetterCount][w];
                EXPECT_TRUE(fitsWordBoard(font, word) || fitsWordBoard(small, word))
                    << word << " is " << textWidth(small, word, WordBoardMaxLength) << " px in " << smallFile
                    << ", the board holds " << WordBoardTextWidth;
                for (const char* ch = word; *ch != '\0'; ++ch) {
                    if (*ch == ' ') continue;
                    EXPECT_TRUE(drawsGlyph(font, uint8_t(*ch)) && drawsGlyph(small, uint8_t(*ch)))
                        << fontFile << " or " << smallFile << " lacks a glyph in " << word;
                }
            }
        }
    }
}

} // namespace
} // namespace kax
