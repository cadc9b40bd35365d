// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageChoice.h"

#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "settings/Settings.h"

#include <cstdlib>
#include <string_view>

namespace kax {

namespace {

// Settles the language of a run and the archives that go with it. runLanguage tries the command
// line, then the stored setting, then the environment, and stops at the first that gives a
// language. archiveFilesFor reads the current language instead, so setCurrentLanguage has to come
// first.
bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// "de_DE.UTF-8" gives "de"; "C.UTF-8" gives "C".
std::string_view languagePart(std::string_view locale) {
    // Without a separator find_first_of gives npos, and substr keeps the whole text.
    return locale.substr(0, locale.find_first_of("_.@"));
}

} // namespace

Language languageOfLocale(const LocaleVariables& locale) {
    std::string_view chosen;
    if (isSet(locale.language))
        chosen = std::string_view(locale.language).substr(0, std::string_view(locale.language).find(':'));
    // A LANGUAGE that starts with ':' has an empty first entry, so the search goes on here.
    for (const char* value : {locale.lcAll, locale.lcMessages, locale.lang})
        if (chosen.empty() && isSet(value)) chosen = value;
    const std::string_view language = languagePart(chosen);
    // The comparison is exact and case-sensitive: "DE" gives English.
    if (language.empty() || language == "de" || language == "C" || language == "POSIX") return LanguageGerman;
    return LanguageEnglish;
}

Language languageOfEnvironment() {
    return languageOfLocale(
        {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")});
}

Language runLanguage(std::optional<Language> chosen, const std::string& settingsFile) {
    if (chosen) return *chosen;
    const SettingsStore store = settingsFile.empty() ? SettingsStore() : SettingsStore(settingsFile);
    // A stored text that is no known code falls through to the locale.
    if (auto stored = languageOfCode(loadSettings(store).language)) return *stored;
    return languageOfEnvironment();
}

std::vector<std::string> archiveFilesFor(const std::string& archive) {
    if (currentLanguage() == LanguageGerman) return {archive};
    return {archive, translationArchivePath(archive, languageCode(currentLanguage()))};
}

} // namespace kax
