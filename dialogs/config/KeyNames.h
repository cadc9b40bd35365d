// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's keys as the sheet meets them: a key pressed in a Qt widget becomes the virtual key the
// game would see for the same key, and a virtual key gets the name a player finds on the keyboard.

#include <QString>
#include <cstdint>

class QKeyEvent;

namespace kax {

// The virtual key of a key press; VkNone when the game cannot read that key. Keys named by their
// character (punctuation) are found by their place on the keyboard, as the game finds them; without
// a place (a synthetic event) by the character they carry on a US keyboard.
uint8_t virtualKeyFromQt(int key, bool keypad, uint32_t nativeScanCode);
uint8_t virtualKeyOf(const QKeyEvent& event);

// The key's name: its character for letters, digits and punctuation (as the current layout shows
// it), otherwise its label ("Leertaste", "Pfeil links"); "(keine)" for an unbound game key.
QString keyName(uint8_t vk);

} // namespace kax
