// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/StringTable.h"

#include <iterator>
#include <span>

namespace kax {

namespace {

// Holds the program's texts in one constant table per language and finds them by identifier.
// loadString picks the table by language and walks it until the identifier matches; the texts are
// literals, so the returned pointers stay valid for the whole run and nobody frees them. The
// German literals break off after an escape such as \xFC when the next letter is a hex digit,
// because a hex escape takes in every hex digit that follows it.
struct StringEntry {
    uint32_t id;
    const char* text;
};

// Code page 1252; \xE4 is "ä", \xFC "ü", \xF6 "ö". The failure messages are English in both tables.
constexpr StringEntry GermanStrings[] = {
    {45056, "%d bit pro pixel"},
    {45057, "Konfiguration"},
    {45058, "%d Hz, Mono"},
    {45059, "%d Hz, Stereo"},
    {45060, "Der gew\xE4hlte Modus wird getestet. Die Grafikkarte wird vor\xFC"
            "bergehend auf den neuen Modus umgestellt, damit du pr\xFC"
            "fen kannst, ob er einwandfrei funktioniert. Bitte dr\xFC"
            "cke OK und warte 5 Sekunden."},
    {45061, "Grafiktest"},
    {45062, "Failed to initialize input control system. Please reinstall application."},
    {45063, "Die Eingabeger\xE4te konnten nicht abgefragt werden."},
    {45064, "Failed to initialize DirectDraw. Please reinstall application."},
    {45065, "Die Soundausgabe konnte nicht ge\xF6"
            "ffnet werden."},
    {45066, "Can't open storage file."},
    {45067, "Can't create main window"},
    {45068, "Insufficient DirectDraw resources"},
    {45069, "Graphik"},
    {45070, "Sound"},
    {45071, "Info"},
    {45072, "Quobel"},
    {45073, "Gew\xE4hlten Modus beibehalten?"},
    {45074, "Der Grafiktest ist fehlgeschlagen."},
    {45075, "Standardger\xE4t"},
    {45076, "Kein Highscore vorhanden."},
    {45077, "Die Highscore-Mail konnte nicht erstellt werden."},
    {45078, "Highscore versenden"},
    {45079, "Die Nachricht wurde gespeichert und kann sp\xE4ter verschickt werden:"},
    {45080, "Die Nachricht konnte auch nicht gespeichert werden und ist verloren:"},
    {45081, "The settings and mail dialogs could not be started:"},
    {45082, "Du hast noch kein eigenes Ergebnis."},
};

// An entry with %d is a format string, so both languages must keep the same placeholders.
constexpr StringEntry EnglishStrings[] = {
    {45056, "%d bits per pixel"},
    {45057, "Configuration"},
    {45058, "%d Hz, mono"},
    {45059, "%d Hz, stereo"},
    {45060, "Selected mode will be tested. Your graphic adapter will be set to the new mode temporarily so "
            "you can determine whether it works properly. Please press OK and wait 5 seconds."},
    {45061, "DirectDraw test"},
    {45062, "Failed to initialize input control system. Please reinstall application."},
    {45063, "The input devices could not be read."},
    {45064, "Failed to initialize DirectDraw. Please reinstall application."},
    {45065, "The sound device could not be opened."},
    {45066, "Can't open storage file."},
    {45067, "Can't create main window"},
    {45068, "Insufficient DirectDraw resources"},
    {45069, "Graphics"},
    {45070, "Sound"},
    {45071, "Info"},
    {45072, "Quobel"},
    {45073, "Keep selected mode?"},
    {45074, "DirectDraw test failed"},
    {45075, "Default device"},
    {45076, "No high score yet."},
    {45077, "The high score email could not be created."},
    {45078, "Send high score"},
    {45079, "The message was saved and can be sent later:"},
    {45080, "The message could not be saved either, so it is lost:"},
    {45081, "The settings and mail dialogs could not be started:"},
    {45082, "You don't have a score of your own yet."},
};

// The range 45056 to 45082 needs 27 rows, including identifiers without a StringId name, such as
// 45063. Only the number of rows is checked, so a duplicated or mistyped identifier still
// compiles.
static_assert(std::size(GermanStrings) == StringLast - StringFirst + 1, "every identifier has a German text");
static_assert(std::size(EnglishStrings) == std::size(GermanStrings), "every identifier has an English text");

// Indexed by the Language value, so German must come first. If LanguageCount grew without a table
// here, the new language would get an empty span and each lookup in it an empty string.
constexpr std::span<const StringEntry> Tables[LanguageCount] = {GermanStrings, EnglishStrings};

} // namespace

const char* loadString(uint32_t id) {
    // The language is read at each call; a pointer fetched before setCurrentLanguage keeps its old
    // text.
    return loadString(id, currentLanguage());
}

const char* loadString(uint32_t id, Language language) {
    // The language is used as an index unchecked, so it must be below LanguageCount.
    for (const auto& s : Tables[language])
        if (s.id == id) return s.text;
    return "";
}

} // namespace kax
