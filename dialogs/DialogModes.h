// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run modes of the dialogs' program.

#include "app/CommandLine.h"

namespace kax {

// Runs the dialog mode of the options over the settings file they name; 0, or 1 after a failure
// shown to the player.
int runDialogMode(const LaunchOptions& options);

} // namespace kax
