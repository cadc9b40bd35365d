// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each state of the hub shows: its background frames of the "SpriteMenu" sheet, drawn in
// order, and its buttons. A button is hit inside its normal frame's rectangle.

#include <cstdint>
#include <span>

namespace kax {

// What the hub shows.
enum HubState : uint32_t {
    HubStart = 0,          // the welcome sign and the buttons
    HubNaming = 1,         // the table with the new row open for the player's name
    HubTable = 2,          // the table
    HubRules = 3,          // the rules text with its scrollbar
    HubScoreNotPlaced = 4, // the table's board with the notice that the score was not placed
    HubOptions = 5,        // the options board
};
constexpr uint32_t HubStateCount = 6;

enum HubAction : uint8_t {
    HubActionNone,
    HubActionQuit, // the closing picture, which ends the program
    HubActionNewGame,
    HubActionRules,  // to HubRules
    HubActionSound,  // flips the player's sound switch
    HubActionTable,  // to HubTable
    HubActionLineUp, // the rules one line up
    HubActionLineDown,
    HubActionOptions, // to HubOptions
};

enum ButtonLook : uint32_t { ButtonLookNormal = 0, ButtonLookHover = 1, ButtonLookPressed = 2 };

// What a frame chooser knows of the sound.
struct HubSoundState {
    bool available;  // a sound output is open
    bool switchedOn; // the player's switch
};

struct MenuButton {
    uint8_t normalFrame;
    uint8_t hoverFrame;
    uint8_t pressedFrame;
    HubAction action;
    // Chooses the frame instead of the three above when set.
    uint8_t (*chooseFrame)(ButtonLook look, HubSoundState sound);

    uint8_t frame(ButtonLook look, HubSoundState sound) const;
};

struct HubStateLayout {
    std::span<const uint8_t> background;
    std::span<const MenuButton> buttons;
};

extern const HubStateLayout HubLayouts[HubStateCount];

} // namespace kax
