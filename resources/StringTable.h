// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's string table: identifiers 45056 to 45081, texts in code page 1252, one table per
// language.

#include "resources/Language.h"

#include <cstdint>

namespace kax {

enum StringId : uint32_t {
    StringBitsPerPixel = 45056,  // "%d bit pro pixel"
    StringConfiguration = 45057, // the configuration sheet's caption
    StringRateMono = 45058,      // "%d Hz, Mono"
    StringRateStereo = 45059,    // "%d Hz, Stereo"
    StringDisplayTestText = 45060,
    StringDisplayTestCaption = 45061,
    StringInputFailed = 45062,
    StringDisplayFailed = 45064,
    StringStorageFailed = 45066,
    StringWindowFailed = 45067,
    StringSurfaceFailed = 45068,
    StringDefaultName = 45072, // "Quobel"
    StringKeepMode = 45073,
    StringDisplayTestFailed = 45074,
    StringDefaultDevice = 45075,   // the system's default sound device in the device list
    StringMailNotComposed = 45077, // the high score mail could not be created
    StringSendCaption = 45078,     // "Highscore versenden"
    StringMailSaved = 45079,       // the mail that could not be sent is kept in a file: which one
    StringMailNotKept = 45080,     // the mail that could not be sent could not be kept either: why
    StringDialogsMissing = 45081,  // the dialogs' program cannot be started: which, and why
    StringNoOwnScore = 45082,      // the send dialog: no row of the table has a run of the player's
};
constexpr uint32_t StringFirst = StringBitsPerPixel;
constexpr uint32_t StringLast = StringNoOwnScore;

// The text of an identifier in the current language; an empty string for identifiers the table
// does not hold.
const char* loadString(uint32_t id);
const char* loadString(uint32_t id, Language language);

} // namespace kax
