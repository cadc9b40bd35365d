// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled word table and the word panel's fonts.

#include "game/WordTable.h"

#include "tests/content/PackedArchive.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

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

// Letters 0 to 5 show their words in the bad-word font, 6 to 11 in the good-word font; the panel
// centres the word on x = 324.
TEST(WordTable, WordsAreDrawnWholeOnTheScreen) {
    for (const char* fontFile : {"GameWordBad.fnt", "GameWordGood.fnt"}) {
        FontView font = packedFont(fontFile);
        if (font.data == nullptr) GTEST_SKIP() << fontFile << " is not in the archive yet";
        for (unsigned k = 0; k < WordTableLetterCount * LanguageCount; ++k) {
            const LetterWords& letter = WordTableLetters[k % WordTableLetterCount];
            for (unsigned w = 0; w < letter.count; ++w) {
                std::string word = letter.words[k / WordTableLetterCount][w];
                int width = int(textWidth(font, word.c_str(), 32));
                int left = 324 - width / 2;
                EXPECT_TRUE(left >= 0 && left + width <= 640)
                    << fontFile << ": " << word << " is " << width << " px";
                for (char ch : word) {
                    if (ch != ' ') {
                        EXPECT_TRUE(drawsGlyph(font, uint8_t(ch)))
                            << fontFile << " lacks a glyph in " << word;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace kax
