// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display test of the Graphik page: the game's own display at 640 x 480 and the chosen depth,
// as the game would show it, with the test picture for five seconds.

#include "platform/system/Clock.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kax {

class Window;

enum class DisplayTestResult {
    Passed,    // the five seconds ran out
    Cancelled, // the player released Escape (or closed the window): the mode is not wanted
    Failed,    // the window, the mode or the picture could not be made
};

class DisplayTest {
public:
    virtual ~DisplayTest() = default;
    virtual DisplayTestResult run(uint32_t depth) = 0;
};

class GameDisplayTest final : public DisplayTest {
public:
    static constexpr uint32_t GameDisplayTestDurationMs = 5000;

    // picture: a PNG file's bytes; fullScreen false makes a window (for tests and --window).
    GameDisplayTest(std::vector<uint8_t> picture, Clock& clock, bool fullScreen = true)
        : picture_(std::move(picture)), clock_(clock), fullScreen_(fullScreen) {}

    // Shows the picture, then takes the window down before it returns.
    DisplayTestResult run(uint32_t depth) override;

private:
    DisplayTestResult showPicture(Window& window, uint32_t depth);

    std::vector<uint8_t> picture_;
    Clock& clock_;
    bool fullScreen_;
};

} // namespace kax
