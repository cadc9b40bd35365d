// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three keys the player chooses for the game (the "Key" value, in this order), and the keys the
// game keeps for itself, which none of the three may take.

#include "platform/window/VirtualKeys.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kax {

enum GameKey : uint32_t {
    GameKeySwitchWeapon = 0,
    GameKeyScrollLeft = 1,
    GameKeyScrollRight = 2,
};
constexpr size_t GameKeyCount = 3;
// A game key stored as this has no key.
constexpr uint8_t GameKeyUnbound = 0xFF;

// Escape (back to the hub), F1 (minimise), F2 (new game), F12 (screenshot), Pause and P (pause).
inline constexpr uint8_t GameKeysFixed[] = {VkEscape, VkF1, VkF2, VkF12, VkPause, 'P'};

constexpr bool isFixedKey(uint8_t vk) {
    for (uint8_t fixed : GameKeysFixed)
        if (fixed == vk) return true;
    return false;
}

// Gives game key gameKey the key vk; a game key that had vk takes gameKey's old key in trade.
inline void assignGameKey(std::array<uint8_t, GameKeyCount>& keys, uint32_t gameKey, uint8_t vk) {
    for (uint8_t& other : keys)
        if (other == vk) other = keys[gameKey];
    keys[gameKey] = vk;
}

} // namespace kax
