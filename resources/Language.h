// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language the program speaks: German, its first language, or English. Chosen once at start-up;
// the string table, the archive's translated files, the falling letters' words and the dialogs
// follow it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kax {

enum Language : uint8_t {
    LanguageGerman = 0,
    LanguageEnglish = 1,
};
constexpr unsigned LanguageCount = 2;

// German until set.
Language currentLanguage();
void setCurrentLanguage(Language language);

// The short name ("de", "en"), as the option --language takes it and the translated files carry it.
const char* languageCode(Language language);
std::optional<Language> languageOfCode(std::string_view code);
// A language's own name for itself ("Deutsch", "English").
const char* languageName(Language language);

} // namespace kax
