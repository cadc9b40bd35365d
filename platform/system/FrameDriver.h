// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who calls the frame loop. On the desktop the loop is the program's own; in the browser the page
// calls one frame at each animation frame and the program's start returns to the page in between.

#include <functional>

namespace kax {

// Runs frame until it returns false, then finish, and returns finish's exit status. paced: frames
// as the display shows them (in the browser: its animation frame); otherwise as fast as they go.
// In the browser the call returns to the page at once and never comes back here: the status then
// ends the program (the page's onExit gets it), and what frame and finish use must outlive the
// caller.
int runFrames(bool paced, std::function<bool()> frame, std::function<int()> finish);

// Whether the frames are paced by someone else (the browser) rather than the loop's own waits.
bool framesPacedOutside();

} // namespace kax
