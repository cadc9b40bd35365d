// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language the player's locale asks for.

#include "resources/Language.h"

#include <optional>
#include <string>
#include <vector>

namespace kax {

// The locale's variables in the order gettext reads them; null or empty: not set.
struct LocaleVariables {
    const char* language = nullptr;   // LANGUAGE, a ':'-separated list: its first entry counts
    const char* lcAll = nullptr;      // LC_ALL
    const char* lcMessages = nullptr; // LC_MESSAGES
    const char* lang = nullptr;       // LANG
};

// The first variable that is set decides: a German locale ("de", "de_AT.UTF-8", "de_DE@euro"), the
// plain "C" or "POSIX" locale (also "C.UTF-8"), or none at all gives German; any other English.
Language languageOfLocale(const LocaleVariables& locale);

// The same over the process's environment.
Language languageOfEnvironment();

// The language a run speaks: the command line's, else the one chosen in the game's options (stored
// in the settings file; empty: the player's own), else the locale's.
Language runLanguage(std::optional<Language> chosen, const std::string& settingsFile);

// The archives a run opens in the current language: the game's, and for a language other than
// German its translation beside it, whose files take the place of the game's.
std::vector<std::string> archiveFilesFor(const std::string& archive);

} // namespace kax
