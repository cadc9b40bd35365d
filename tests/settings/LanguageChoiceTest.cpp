// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language a locale asks for.

#include "settings/LanguageChoice.h"

#include <gtest/gtest.h>

namespace kax {
namespace {

// Feeds a table of locale settings to languageOfLocale and compares each answer with the wanted
// language. A row gives its variables in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and
// members left out of the braces are null, which stands for unset. The later rows give the
// variables conflicting values, so the answer shows which one was used.
TEST(LanguageChoice, TheFirstSetVariableDecidesAndOnlyGermanOrCGiveGerman) {
    struct Case {
        LocaleVariables locale;
        Language wanted;
    };
    // With nothing set the answer is German. "dez" must give English, so a mere leading "de" is
    // not enough.
    const Case cases[] = {
        {{}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "de_AT@euro"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "de"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "C"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "POSIX"}, LanguageGerman},
        {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, LanguageEnglish},
        {{nullptr, nullptr, nullptr, "fr_FR.UTF-8"}, LanguageEnglish},
        {{nullptr, nullptr, nullptr, "dez"}, LanguageEnglish},
        // LANGUAGE before LC_ALL before LC_MESSAGES before LANG; empty counts as unset.
        {{"en_GB:de", "de_DE.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, LanguageEnglish},
        {{"de:en", "en_US.UTF-8", nullptr, nullptr}, LanguageGerman},
        {{"", "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, LanguageEnglish},
        {{nullptr, "", "en_US.UTF-8", "de_DE.UTF-8"}, LanguageEnglish},
        {{nullptr, nullptr, "", "en_US.UTF-8"}, LanguageEnglish},
        {{nullptr, "C", nullptr, "en_US.UTF-8"}, LanguageGerman},
    };
    for (const Case& c : cases) {
        // The quotes keep an empty variable apart from an unset one in the failure message.
        const auto show = [](const char* v) {
            return v ? std::string("\"") + v + "\"" : std::string("unset");
        };
        EXPECT_EQ(languageOfLocale(c.locale), c.wanted)
            << show(c.locale.language) << " " << show(c.locale.lcAll) << " " << show(c.locale.lcMessages)
            << " " << show(c.locale.lang);
    }
}

} // namespace
} // namespace kax
