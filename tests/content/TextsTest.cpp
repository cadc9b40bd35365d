// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's texts in each language: code page 1252 with CRLF line ends, the send dialog's format,
// and the rules text as the highscore scene lays it out and draws it.

#include "hub/RulesLayout.h"
#include "tests/content/PackedArchive.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kax {
namespace {

const char* const TextFiles[] = {"GameRules.txt", "highscore.txt", "HiScoreSend.txt",
                                 "HiScoreSendFailed.txt"};

// Each text in each language. The English ones must come from the translation, not the German archive.
std::vector<std::pair<Language, const char*>> everyText() {
    std::vector<std::pair<Language, const char*>> texts;
    for (Language language : {LanguageGerman, LanguageEnglish})
        for (const char* name : TextFiles) texts.emplace_back(language, name);
    return texts;
}

// The five byte values code page 1252 leaves undefined.
bool definedIn1252(uint8_t c) {
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

constexpr Language Languages[] = {LanguageGerman, LanguageEnglish};

TEST(Texts, AreCodePage1252WithCrlfLineEnds) {
    for (const auto& [language, name] : everyText()) {
        SCOPED_TRACE(std::string(languageCode(language)) + " " + name);
        std::string_view text = packedFile(name, language);
        ASSERT_FALSE(text.empty()) << "missing from the archive";
        for (size_t i = 0; i < text.size(); ++i) {
            uint8_t c = uint8_t(text[i]);
            ASSERT_TRUE(definedIn1252(c)) << "byte " << int(c) << " at " << i;
            ASSERT_TRUE(c >= 32 || c == 9 || c == 10 || c == 13) << "control byte " << int(c) << " at " << i;
            // A line feed without its carriage return drops text in the rules view.
            bool crlf = (c == 10 && i > 0 && text[i - 1] == '\r') ||
                        (c == 13 && i + 1 < text.size() && text[i + 1] == '\n');
            ASSERT_TRUE((c != 10 && c != 13) || crlf) << "bare line feed or carriage return at " << i;
        }
    }
}

// The dialog fills the text in with the best score as a printf format: exactly one %d, nothing else.
TEST(Texts, SendExplanationHasExactlyOneScoreDirective) {
    for (Language language : Languages) {
        std::string_view text = packedFile("highscore.txt", language);
        std::vector<std::string> directives;
        for (size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 2))
            directives.emplace_back(text.substr(i, 2));
        EXPECT_EQ(directives, std::vector<std::string>{"%d"}) << languageCode(language);
    }
}

TEST(Texts, EveryTextIsTranslated) {
    for (const char* name : TextFiles)
        EXPECT_NE(packedFile(name, LanguageEnglish), packedFile(name, LanguageGerman)) << name;
}

TEST(Texts, RulesScrollAndFitTheRulesView) {
    FontView font = packedFont("HiInstrFont.fnt");
    if (font.data == nullptr) GTEST_SKIP() << "HiInstrFont.fnt is not in the archive yet";
    for (Language language : Languages) {
        SCOPED_TRACE(languageCode(language));
        std::string_view text = packedFile("GameRules.txt", language);
        const std::vector<std::string_view> lines = layOutRules(text, font);
        EXPECT_GT(lines.size(), 18u) << "the rules view shows 18 lines; the rules must scroll";
        for (std::string_view line : lines) {
            // The scrollbar starts at x = 600.
            EXPECT_LE(rulesLineEnd(line, font, 60), 596) << "line runs into the scrollbar: " << line;
            for (char ch : line) {
                uint8_t c = uint8_t(ch);
                if (c == 9 || c == 32) continue;
                EXPECT_TRUE(drawsGlyph(font, c)) << "no glyph for byte " << int(c) << " in: " << line;
            }
        }
    }
}

} // namespace
} // namespace kax
