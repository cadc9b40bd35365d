// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/KeyLabels.h"

#include "platform/window/VirtualKeys.h"
#include "settings/GameKeys.h"

#include <cstdio>

namespace kax {
namespace {

// Turns a virtual key code into the text that names it in German or English. The tests run from
// the special cases to the general one: the unbound code, the function keys, the table of names,
// the character vkToChar gives, and last the bare code in hexadecimal. An earlier test hides the
// later ones, so their order decides which name a key gets.
struct KeyLabel {
    uint8_t vk;
    const char* label[LanguageCount]; // German, English
};

// The first literal is split after \xFC because a hex escape takes in all hex digits that follow,
// and the c of "cktaste" is one.
constexpr KeyLabel Labels[] = {
    {VkBack,
     {"R\xFC"
      "cktaste",
      "Backspace"}},
    {VkTab, {"Tabulator", "Tab"}},
    {VkReturn, {"Eingabe", "Enter"}},
    {VkShift, {"Umschalt", "Shift"}},
    {VkControl, {"Strg", "Ctrl"}},
    {VkMenu, {"Alt", "Alt"}},
    {VkPause, {"Pause", "Pause"}},
    {VkCapital, {"Feststelltaste", "Caps Lock"}},
    {VkEscape, {"Esc", "Esc"}},
    {VkSpace, {"Leertaste", "Space"}},
    {VkPrior, {"Bild auf", "Page Up"}},
    {VkNext, {"Bild ab", "Page Down"}},
    {VkEnd, {"Ende", "End"}},
    {VkHome, {"Pos 1", "Home"}},
    {VkLeft, {"Pfeil links", "Left arrow"}},
    {VkUp, {"Pfeil oben", "Up arrow"}},
    {VkRight, {"Pfeil rechts", "Right arrow"}},
    {VkDown, {"Pfeil unten", "Down arrow"}},
    {VkSnapshot, {"Druck", "Print"}},
    {VkInsert, {"Einfg", "Insert"}},
    {VkDelete, {"Entf", "Delete"}},
    {VkNumLock, {"Num", "Num Lock"}},
    {VkScroll, {"Rollen", "Scroll Lock"}},
};

} // namespace

std::string keyLabel(uint8_t vk, Language language) {
    // A language out of range reads column 0, German, instead of running past the label array.
    const unsigned l = language < LanguageCount ? language : 0;
    char text[32];
    if (vk == GameKeyUnbound) return l == LanguageEnglish ? "(none)" : "(keine)";
    if (vk >= VkF1 && vk <= VkF12) {
        std::snprintf(text, sizeof text, "F%d", vk - VkF1 + 1);
        return text;
    }
    // Searched before vkToChar, since a key such as Space would be unreadable if written as its
    // own character.
    for (const KeyLabel& key : Labels)
        if (key.vk == vk) return key.label[l];
    const uint8_t character = vkToChar(vk);
    // The keypad prefix tells these keys from those elsewhere with the same character: keypad 5
    // reads "Keypad 5", the other one "5".
    if (vk >= VkNumpad0 && vk <= VkDivide && character != 0) {
        std::snprintf(text, sizeof text, l == LanguageEnglish ? "Keypad %c" : "Ziffernblock %c", character);
        return text;
    }
    if (character != 0) return std::string(1, char(character));
    // A key with code 0x5B and no character would read "Key 5b".
    std::snprintf(text, sizeof text, l == LanguageEnglish ? "Key %02x" : "Taste %02x", vk);
    return text;
}

} // namespace kax
