// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's key vocabulary is the original platform's virtual-key codes (they are stored in the
// "Key" setting); SDL key events are translated into them here.

#include <cstdint>

namespace kax {

enum VirtualKey : uint8_t {
    VkNone = 0x00,
    VkBack = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkShift = 0x10,
    VkControl = 0x11,
    VkMenu = 0x12,
    VkPause = 0x13,
    VkCapital = 0x14,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkPrior = 0x21,
    VkNext = 0x22,
    VkEnd = 0x23,
    VkHome = 0x24,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkSnapshot = 0x2C,
    VkInsert = 0x2D,
    VkDelete = 0x2E,
    VkNumpad0 = 0x60,
    VkMultiply = 0x6A,
    VkAdd = 0x6B,
    VkSubtract = 0x6D,
    VkDecimal = 0x6E,
    VkDivide = 0x6F,
    VkF1 = 0x70,
    VkF2 = 0x71,
    VkF12 = 0x7B,
    VkNumLock = 0x90,
    VkScroll = 0x91,
    VkOem1 = 0xBA,
    VkOemPlus = 0xBB,
    VkOemComma = 0xBC,
    VkOemMinus = 0xBD,
    VkOemPeriod = 0xBE,
    VkOem2 = 0xBF,
    VkOem3 = 0xC0,
    VkOem4 = 0xDB,
    VkOem5 = 0xDC,
    VkOem6 = 0xDD,
    VkOem7 = 0xDE,
    VkOem102 = 0xE2,
};

// The virtual key of an SDL key event (keycode and scancode as SDL reports them), VkNone when the
// key has none. Letters and digits follow the keycode, as virtual keys follow the keyboard layout;
// the punctuation keys take their code from the key's place, and the character they carry on the
// current layout is remembered for vkToChar.
uint8_t virtualKeyFromSdl(int32_t keycode, int32_t scancode);

// The unshifted character of a virtual key on the current layout in code page 1252: capital letters
// for letter keys, digits, a space; 0 for keys without a character (arrows, Shift, F keys).
uint8_t vkToChar(uint8_t vk);

} // namespace kax
