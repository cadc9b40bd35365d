// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's run in the process: the objects that live for the whole process, the demo at the
// game's edges, and the exit status (main has handed a dialog mode over before).

#include "app/CommandLine.h"

#include <memory>

namespace kax {

class DemoRun;

// Creates the process objects, runs the game over the settings file the options name (the player's
// own unless --settings names another) with the demo at its edges, reports a caught
// failure after shutdown, destroys the objects. Returns the exit status: 0, or 1 after a failed
// start or a failed demo. In the browser the frames go on after this returns to the page, and the
// status ends the program when they are over (platform/system/FrameDriver.h).
int runMain(const LaunchOptions& options, std::unique_ptr<DemoRun> demo);

} // namespace kax
