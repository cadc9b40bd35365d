// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options board's rows and what the player does with them. Up and down (keys, d-pad) choose
// a row, left and right change its value, Enter, Space or A change it too (a game key then waits
// for the next key pressed, Escape or B giving up), and Escape or B close the board; the pointer
// chooses the row under it and a click changes it. The board only keeps the values; its owner
// applies them and stores them when the board closes.

#include "options/OptionValues.h"

#include <cstdint>
#include <string>

namespace kax {

enum OptionRow : uint32_t {
    OptionRowSound,
    OptionRowMusic,
    OptionRowScreen,
    OptionRowLanguage,
    OptionRowRenderer,
    OptionRowCrosshair,
    OptionRowCaptions,
    OptionRowKeyWeapon,
    OptionRowKeyLeft,
    OptionRowKeyRight,
    OptionRowBack,
    OptionRowCount
};

enum class BoardOutcome : uint8_t {
    None,    // nothing changed
    Changed, // a value changed
    Closed,  // the board is done
};

// The gamepad buttons the options board and the pause panel take while they are shown: the d-pad,
// A and B; the stick still moves the pointer to their buttons.
bool menuTakesPadButton(uint8_t button);

class OptionsBoard {
public:
    // Where the rows lie on the screen: their baselines, and the band around one that a pointer hits.
    static constexpr int32_t FirstBaseline = 118;
    static constexpr int32_t RowSpacing = 22;
    static constexpr int32_t RowLeft = 56, RowRight = 608;
    static constexpr int32_t RowAboveBaseline = 17, RowBelowBaseline = 5;
    static int32_t rowBaseline(uint32_t row) { return FirstBaseline + RowSpacing * int32_t(row); }
    // The row under (x, y); -1 for none.
    static int32_t rowAt(int32_t x, int32_t y);

    // Shows values on the first row. running is what the run uses now: a language or a renderer
    // other than it, or sound switched on while no output is open, takes effect only at the next
    // start.
    void open(const OptionValues& values, const OptionValues& running, bool soundOutputOpen);

    // A key going down; repeat: it was down already (held).
    BoardOutcome onKey(uint8_t vk, bool repeat);
    // A gamepad button going down (a PadButton).
    BoardOutcome onPadButton(uint8_t button);
    void onPointer(int32_t x, int32_t y);
    BoardOutcome onClick(int32_t x, int32_t y);

    // The run's window mode now. Switched another way while the board is open (Alt+Enter), the
    // board shows it and takes it as the player's choice, to be stored like one made on the board.
    void followWindowMode(bool fullScreen);

    const OptionValues& values() const { return values_; }
    // The values the player chose since the board opened or last stored (OptionField bits), which
    // its owner stores, whatever the run had before.
    uint32_t chosen() const { return chosen_; }
    // The chosen values are stored.
    void markStored() { chosen_ = 0; }
    uint32_t selected() const { return selected_; }
    bool waitingForKey() const { return waiting_; }
    // The last key offered for a game key was one the game keeps for itself.
    bool keyRefused() const { return keyRefused_; }
    // Some value takes effect only at the next start.
    bool takesEffectAtNextStart() const;
    // The row's value as the board writes it (empty for the last row).
    std::string valueText(uint32_t row) const;

private:
    BoardOutcome step(int32_t by);
    BoardOutcome activate();
    BoardOutcome takeKey(uint8_t vk);

    OptionValues values_;
    uint32_t chosen_ = 0;
    OptionValues running_;
    OptionValues initial_; // as the board opened, whatever was stored since
    bool soundOutputOpen_ = false;
    uint32_t selected_ = 0;
    bool waiting_ = false;
    bool keyRefused_ = false;
};

} // namespace kax
