// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsTexts.h"

#include <iterator>

namespace kax {
namespace {

// German and English, in the order of OptionText.
constexpr const char* Texts[][LanguageCount] = {
    {"Sound", "Sound"},
    {"Musik", "Music"},
    {"Anzeige", "Display"},
    {"Sprache", "Language"},
    {"Darstellung", "Renderer"},
    {"Fadenkreuz", "Crosshair"},
    {"Untertitel", "Captions"},
    {"Waffe wechseln", "Switch weapon"},
    {"Nach links", "Scroll left"},
    {"Nach rechts", "Scroll right"},
    {"Zur\xFC"
     "ck",
     "Back"},
    {"an", "on"},
    {"aus", "off"},
    {"Vollbild", "Full screen"},
    {"Fenster", "Window"},
    {"automatisch", "automatic"},
    {"Prozessor", "processor"},
    {"Grafikkarte", "graphics card"},
    {"rot", "red"},
    {"gelb", "yellow"},
    {"wei\xDF", "white"},
    {"t\xFCrkis", "cyan"},
    {"Taste dr\xFC"
     "cken ...",
     "Press a key ..."},
    {"Gilt ab dem n\xE4"
     "chsten Start.",
     "Takes effect at the next start."},
    {"Diese Taste geh\xF6"
     "rt fest dem Spiel.",
     "The game keeps that key for itself."},
    {"Pfeile w\xE4"
     "hlen und \xE4"
     "ndern, Esc geht zur\xFC"
     "ck.",
     "Arrows choose and change, Esc goes back."},
    {"Weiterspielen", "Resume"},
    {"Optionen", "Options"},
    {"Zum Hauptmen\xFC", "Main menu"},
    {"Pause oder P spielt weiter.", "Pause or P resumes."},
    {"Klick auf eine markierte Zeile zeigt ihr Spiel.", "Click a marked row to watch its game."},
};

// Texts takes its row count from its initialiser, so a word added to the enum alone would make
// optionText read past the table. This stops the build instead. It checks the number of rows, not
// their order.
static_assert(std::size(Texts) == OptionTextCount);

} // namespace

// The pointer leads to a string literal, so it stays valid for the whole run and nobody frees it.
const char* optionText(OptionText text, Language language) {
    // Both indexes are checked before the table is read. OptionTextCount (31) as text gives the
    // row of TextBack, so column 1 yields "Back"; a language outside the table falls back to
    // column 0, German.
    return Texts[text < OptionTextCount ? text : TextBack][language < LanguageCount ? language : 0];
}

} // namespace kax
