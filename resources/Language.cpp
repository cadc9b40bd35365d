// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/Language.h"

namespace kax {

namespace {

// Keeps the program's one language choice in a plain variable, without a lock, and maps Language
// values to their codes and names and back.
Language chosenLanguage = LanguageGerman;

constexpr const char* LanguageCodes[LanguageCount] = {"de", "en"};
constexpr const char* LanguageNames[LanguageCount] = {"Deutsch", "English"};

} // namespace

Language currentLanguage() {
    return chosenLanguage;
}

void setCurrentLanguage(Language language) {
    chosenLanguage = language;
}

const char* languageCode(Language language) {
    return LanguageCodes[language];
}

const char* languageName(Language language) {
    // A value outside the two languages reads as "Deutsch".
    return LanguageNames[language < LanguageCount ? language : LanguageGerman];
}

std::optional<Language> languageOfCode(std::string_view code) {
    // Only an exact code matches: "DE" or "en_GB" gives nullopt.
    for (unsigned i = 0; i < LanguageCount; ++i)
        if (code == LanguageCodes[i]) return Language(i);
    return std::nullopt;
}

} // namespace kax
