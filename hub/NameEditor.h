// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing a name into a new row of the table: overtype at a cursor of ten places, the editing keys,
// and the cursor's blink. Confirming the name is the scene's business.

#include "table/HighscoreEntry.h"

#include <cstdint>

namespace kax {

constexpr uint32_t NameEditorBlinkMs = 500;
constexpr uint32_t NameEditorLastPlace = HighscoreEntryNameSize - 1;

class NameEditor {
public:
    // A new name: the cursor at the first place, hidden until the first blink.
    void start();
    // One key press on the entry's name: Backspace, Delete, Home, End, Left and Right edit and move;
    // any other key writes character over the cursor's place and moves on (the last place keeps
    // being overwritten). A character of 0 is a key without one and does nothing.
    void onKey(HighscoreEntry& entry, uint8_t vk, uint8_t character);
    // Turns the character at the cursor one step through the letters and digits (a gamepad's way
    // of writing): forward from an empty place gives A, back gives 9; it wraps at either end.
    void stepCharacter(HighscoreEntry& entry, int step);
    // The cursor shows and hides in turns of 500 ms.
    void advanceBlink(uint32_t elapsedMs);

    uint32_t cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }

private:
    uint32_t cursor_ = 0;
    uint32_t blinkTimer_ = 0;
    bool cursorVisible_ = false;
};

// The name's length: the bytes before its first zero, 10 when it has none.
uint32_t nameLength(const HighscoreEntry& entry);

} // namespace kax
