// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/HubLayout.h"

namespace kax {
namespace {

// The sound button shows the switch: a speaker with waves when on, crossed out when off; without
// a sound output always the normal "on" look.
uint8_t soundButtonFrame(ButtonLook look, HubSoundState sound) {
    if (!sound.available) return 13;
    if (sound.switchedOn) return look == ButtonLookNormal ? 13 : 12;
    return look == ButtonLookNormal ? 11 : 10;
}

constexpr MenuButton Quit = {9, 8, 8, HubActionQuit, nullptr};
constexpr MenuButton NewGame = {15, 14, 14, HubActionNewGame, nullptr};
constexpr MenuButton Rules = {7, 6, 6, HubActionRules, nullptr};
constexpr MenuButton Sound = {13, 12, 12, HubActionSound, soundButtonFrame};
constexpr MenuButton Table = {1, 0, 0, HubActionTable, nullptr};
constexpr MenuButton Options = {23, 22, 22, HubActionOptions, nullptr};

// In its own state a button stays lit and does nothing.
constexpr MenuButton RulesLit = {6, 6, 6, HubActionNone, nullptr};
constexpr MenuButton TableLit = {0, 0, 0, HubActionNone, nullptr};
constexpr MenuButton OptionsLit = {22, 22, 22, HubActionNone, nullptr};

constexpr MenuButton MainButtons[] = {Quit, NewGame, Rules, Sound, Table, Options};
constexpr MenuButton TableButtons[] = {Quit, NewGame, Rules, Sound, TableLit, Options};
constexpr MenuButton OptionsButtons[] = {Quit, NewGame, Rules, Sound, Table, OptionsLit};
constexpr MenuButton RulesButtons[] = {
    Quit,
    NewGame,
    RulesLit,
    Sound,
    Table,
    Options,
    {5, 4, 4, HubActionLineUp, nullptr},
    {3, 2, 2, HubActionLineDown, nullptr},
};

constexpr uint8_t StartBackground[] = {21, 20};
constexpr uint8_t TableBackground[] = {21, 17, 16};
constexpr uint8_t RulesBackground[] = {21, 19, 16};
constexpr uint8_t NotPlacedBackground[] = {21, 17, 16, 18};
constexpr uint8_t OptionsBackground[] = {21, 16}; // the board itself is drawn with its rows

} // namespace

uint8_t MenuButton::frame(ButtonLook look, HubSoundState sound) const {
    if (chooseFrame != nullptr) return chooseFrame(look, sound);
    return look == ButtonLookNormal ? normalFrame : look == ButtonLookHover ? hoverFrame : pressedFrame;
}

const HubStateLayout HubLayouts[HubStateCount] = {
    {StartBackground, MainButtons},      // HubStart
    {TableBackground, MainButtons},      // HubNaming
    {TableBackground, TableButtons},     // HubTable
    {RulesBackground, RulesButtons},     // HubRules
    {NotPlacedBackground, MainButtons},  // HubScoreNotPlaced
    {OptionsBackground, OptionsButtons}, // HubOptions
};

} // namespace kax
