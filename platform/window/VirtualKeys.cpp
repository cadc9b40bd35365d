// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/VirtualKeys.h"

#include <SDL.h>
#include <array>

namespace kax {

namespace {

// Turns SDL key events into virtual-key codes and remembers which character each key carries. A
// key is looked up by keycode first (letters, digits, F keys, then NamedKeys) and only then by its
// place in PlacedKeys. A hit there may also store the layout's character in the shared table that
// vkToChar reads, so the answers of vkToChar can change as keys are pressed.
struct KeycodeVk {
    SDL_Keycode keycode;
    uint8_t vk;
};

// Keys without a character, and the keypad, by keycode.
constexpr KeycodeVk NamedKeys[] = {
    {SDLK_BACKSPACE, VkBack},
    {SDLK_TAB, VkTab},
    {SDLK_RETURN, VkReturn},
    {SDLK_KP_ENTER, VkReturn},
    {SDLK_LSHIFT, VkShift},
    {SDLK_RSHIFT, VkShift},
    {SDLK_LCTRL, VkControl},
    {SDLK_RCTRL, VkControl},
    {SDLK_LALT, VkMenu},
    {SDLK_RALT, VkMenu},
    {SDLK_PAUSE, VkPause},
    {SDLK_CAPSLOCK, VkCapital},
    {SDLK_ESCAPE, VkEscape},
    {SDLK_SPACE, VkSpace},
    {SDLK_PAGEUP, VkPrior},
    {SDLK_PAGEDOWN, VkNext},
    {SDLK_END, VkEnd},
    {SDLK_HOME, VkHome},
    {SDLK_LEFT, VkLeft},
    {SDLK_UP, VkUp},
    {SDLK_RIGHT, VkRight},
    {SDLK_DOWN, VkDown},
    {SDLK_PRINTSCREEN, VkSnapshot},
    {SDLK_INSERT, VkInsert},
    {SDLK_DELETE, VkDelete},
    {SDLK_KP_MULTIPLY, VkMultiply},
    {SDLK_KP_PLUS, VkAdd},
    {SDLK_KP_MINUS, VkSubtract},
    {SDLK_KP_PERIOD, VkDecimal},
    {SDLK_KP_DIVIDE, VkDivide},
    {SDLK_NUMLOCKCLEAR, VkNumLock},
    {SDLK_SCROLLLOCK, VkScroll},
    {SDLK_KP_0, VkNumpad0},
    {SDLK_KP_1, VkNumpad0 + 1},
    {SDLK_KP_2, VkNumpad0 + 2},
    {SDLK_KP_3, VkNumpad0 + 3},
    {SDLK_KP_4, VkNumpad0 + 4},
    {SDLK_KP_5, VkNumpad0 + 5},
    {SDLK_KP_6, VkNumpad0 + 6},
    {SDLK_KP_7, VkNumpad0 + 7},
    {SDLK_KP_8, VkNumpad0 + 8},
    {SDLK_KP_9, VkNumpad0 + 9},
};

struct ScancodeVk {
    SDL_Scancode scancode;
    uint8_t vk;
    uint8_t usChar; // the character until the layout tells another
};

// Punctuation keys by their place on the keyboard.
constexpr ScancodeVk PlacedKeys[] = {
    {SDL_SCANCODE_SEMICOLON, VkOem1, ';'},   {SDL_SCANCODE_EQUALS, VkOemPlus, '='},
    {SDL_SCANCODE_COMMA, VkOemComma, ','},   {SDL_SCANCODE_MINUS, VkOemMinus, '-'},
    {SDL_SCANCODE_PERIOD, VkOemPeriod, '.'}, {SDL_SCANCODE_SLASH, VkOem2, '/'},
    {SDL_SCANCODE_GRAVE, VkOem3, '`'},       {SDL_SCANCODE_LEFTBRACKET, VkOem4, '['},
    {SDL_SCANCODE_BACKSLASH, VkOem5, '\\'},  {SDL_SCANCODE_RIGHTBRACKET, VkOem6, ']'},
    {SDL_SCANCODE_APOSTROPHE, VkOem7, '\''}, {SDL_SCANCODE_NONUSBACKSLASH, VkOem102, '<'},
    {SDL_SCANCODE_NONUSHASH, VkOem2, '#'},
};

// The table starts zeroed, so a code that gets no entry here reads as 0, no character. Letter and
// digit codes equal their own characters; the keypad digits are shifted, VkNumpad0 + 7 giving '7'.
std::array<uint8_t, 256> makeCharTable() {
    std::array<uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[size_t(c)] = uint8_t(c);
    for (int c = 'A'; c <= 'Z'; ++c) table[size_t(c)] = uint8_t(c);
    for (int i = 0; i < 10; ++i) table[size_t(VkNumpad0 + i)] = uint8_t('0' + i);
    table[VkSpace] = ' ';
    table[VkMultiply] = '*';
    table[VkAdd] = '+';
    table[VkSubtract] = '-';
    table[VkDecimal] = '.';
    table[VkDivide] = '/';
    for (const auto& k : PlacedKeys) table[k.vk] = k.usChar;
    return table;
}

// Built on first use and handed out by reference, because virtualKeyFromSdl writes into it.
std::array<uint8_t, 256>& charTable() {
    static std::array<uint8_t, 256> table = makeCharTable();
    return table;
}

// Upper case of a Latin-1 letter, which code page 1252 shares.
uint8_t upperLatin1(uint32_t c) {
    if (c >= 'a' && c <= 'z') return uint8_t(c - 0x20);
    // The accented capitals lie 0x20 below their small letters, so 0xE4 becomes 0xC4. 0xF7 is the
    // division sign and has no case; 0xFF is left out because 0xDF is the sharp s, not its
    // capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return uint8_t(c - 0x20);
    return uint8_t(c);
}

} // namespace

uint8_t virtualKeyFromSdl(int32_t keycode, int32_t scancode) {
    if (keycode >= 'a' && keycode <= 'z') return uint8_t(keycode - 0x20);
    if (keycode >= '0' && keycode <= '9') return uint8_t(keycode);
    // The codes run in step on both sides: F3 is SDLK_F1 + 2 and gives 0x72.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return uint8_t(VkF1 + (keycode - SDLK_F1));
    for (const auto& k : NamedKeys)
        if (k.keycode == keycode) return k.vk;
    // Reached only when the keycode matched nothing above. With an o umlaut (0xF6) on the
    // semicolon key, the result is VkOem1 and its character becomes 0xD6. Keycodes beyond 0xFF do
    // not fit the one-byte table, so the character known before stays.
    for (const auto& k : PlacedKeys) {
        if (k.scancode != scancode) continue;
        // A layout puts its own character on this key (an umlaut, say): learn it.
        if (keycode > 0x20 && keycode <= 0xFF && keycode != 0x7F)
            charTable()[k.vk] = upperLatin1(uint32_t(keycode));
        return k.vk;
    }
    return VkNone;
}

uint8_t vkToChar(uint8_t vk) {
    // The 256 entries cover every uint8_t, so no range check is needed.
    return charTable()[vk];
}

} // namespace kax
