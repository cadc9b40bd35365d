// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/NameEditor.h"

#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace kax {
namespace {

// Moves the name's bytes from place one step to the left; the last place becomes empty.
void removeAt(HighscoreEntry& entry, uint32_t place) {
    uint8_t* name = entry.bytes.data();
    // Only the places to the right of the removed one move: removing place 3 of the ten copies
    // bytes 4 to 9 onto 3 to 8. At the last place nothing is copied and only the clearing below
    // has an effect.
    std::memmove(name + place, name + place + 1, NameEditorLastPlace - place);
    name[NameEditorLastPlace] = 0;
}

constexpr char StepCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int StepCount = int(sizeof StepCharacters - 1);

} // namespace

uint32_t nameLength(const HighscoreEntry& entry) {
    const auto* name = entry.bytes.data();
    // A name that fills its places has no closing zero, so the search stops at the array's end.
    return uint32_t(std::find(name, name + HighscoreEntryNameSize, 0) - name);
}

void NameEditor::start() {
    cursor_ = 0;
    blinkTimer_ = 0;
    cursorVisible_ = false;
}

void NameEditor::onKey(HighscoreEntry& entry, uint8_t vk, uint8_t character) {
    switch (vk) {
    case VkBack:
        // The cursor steps back first, so the letter before it goes and the rest closes up.
        if (cursor_ > 0) removeAt(entry, --cursor_);
        return;
    case VkDelete:
        removeAt(entry, cursor_);
        return;
    case VkHome:
        cursor_ = 0;
        return;
    case VkEnd:
        // A full name has length 10, one past the last place, so the cursor stops at 9.
        cursor_ = std::min(nameLength(entry), NameEditorLastPlace);
        return;
    case VkLeft:
        if (cursor_ > 0) --cursor_;
        return;
    case VkRight:
        // Stopping at the first empty place prevents a gap of zeros, which would cut the name
        // short for nameLength.
        if (cursor_ < nameLength(entry) && cursor_ < NameEditorLastPlace) ++cursor_;
        return;
    default:
        break;
    }
    if (character == 0) return;
    entry.bytes[cursor_] = character;
    cursor_ = std::min(cursor_ + 1, NameEditorLastPlace);
}

void NameEditor::stepCharacter(HighscoreEntry& entry, int step) {
    uint8_t& place = entry.bytes[cursor_];
    const char* found = std::find(StepCharacters, StepCharacters + StepCount, char(place));
    int at = int(found - StepCharacters);
    if (at == StepCount) at = step > 0 ? -1 : 0; // not one of them: start at either end
    // Adding StepCount keeps the index from going negative: back from A gives -1 % 36 + 36 = 35,
    // the 9.
    place = uint8_t(StepCharacters[((at + step) % StepCount + StepCount) % StepCount]);
}

void NameEditor::advanceBlink(uint32_t elapsedMs) {
    blinkTimer_ += elapsedMs;
    if (blinkTimer_ < NameEditorBlinkMs) return;
    // Time beyond the interval is dropped, so one long update flips the caret just once.
    blinkTimer_ = 0;
    cursorVisible_ = !cursorVisible_;
}

} // namespace kax
