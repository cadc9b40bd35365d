// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel a paused game shows: resume, the options, back to the main menu. Up and down (keys,
// d-pad) or the pointer choose, Enter, Space, A or a click take the choice.

#include <cstdint>

namespace kax {

enum PauseChoice : uint32_t {
    PauseResume,
    PauseOptions,
    PauseToHub,
    PauseChoiceCount,
    PauseNone = PauseChoiceCount
};

class PausePanel {
public:
    // The buttons' top left corners, one below the other.
    static constexpr int32_t ButtonLeft = 210, FirstButtonTop = 168, ButtonSpacing = 50;
    static int32_t buttonTop(uint32_t choice) { return FirstButtonTop + ButtonSpacing * int32_t(choice); }
    // The button under (x, y); PauseNone for none.
    static PauseChoice choiceAt(int32_t x, int32_t y);

    // Shown anew, on resume.
    void open() { chosen_ = PauseResume; }
    // A key going down; what it takes, or PauseNone.
    PauseChoice onKey(uint8_t vk);
    PauseChoice onPadButton(uint8_t button);
    void onPointer(int32_t x, int32_t y);
    PauseChoice onClick(int32_t x, int32_t y);
    PauseChoice chosen() const { return chosen_; }

private:
    PauseChoice chosen_ = PauseResume;
};

} // namespace kax
