/*
 * Edits the name bytes of a highscore row in place, one key at a time; typing overwrites the byte
 * under the cursor and does not insert. The row comes from the caller with each key, while the
 * editor holds the cursor and its blinking, which start resets before a new row.
 */
#include "highscore/NameEditor.h"

#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace kax {
namespace {

// Moves the name's bytes from place one step to the left; the last place becomes empty.
void removeAt(HighscoreEntry& entry, uint32_t place) {
    uint8_t* name = entry.bytes.data();
    // At the last place the count is 0 and only the clearing below acts.
    std::memmove(name + place, name + place + 1, NameEditorLastPlace - place);
    name[NameEditorLastPlace] = 0;
}

} // namespace

uint32_t nameLength(const HighscoreEntry& entry) {
    const auto* name = entry.bytes.data();
    // A name that fills all its bytes has no zero; the search then gives HighscoreEntryNameSize.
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
        if (cursor_ > 0) removeAt(entry, --cursor_);
        return;
    case VkDelete:
        removeAt(entry, cursor_);
        return;
    case VkHome:
        cursor_ = 0;
        return;
    case VkEnd:
        cursor_ = std::min(nameLength(entry), NameEditorLastPlace);
        return;
    case VkLeft:
        if (cursor_ > 0) --cursor_;
        return;
    case VkRight:
        if (cursor_ < nameLength(entry) && cursor_ < NameEditorLastPlace) ++cursor_;
        return;
    default:
        break;
    }
    if (character == 0) return;
    entry.bytes[cursor_] = character;
    // At the last place the cursor stays, so further typing replaces that character.
    cursor_ = std::min(cursor_ + 1, NameEditorLastPlace);
}

void NameEditor::advanceBlink(uint32_t elapsedMs) {
    blinkTimer_ += elapsedMs;
    if (blinkTimer_ < NameEditorBlinkMs) return;
    blinkTimer_ = 0;
    cursorVisible_ = !cursorVisible_;
}

} // namespace kax
