// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration and the send dialog are a program of their own (kax-dialogs), so the game never
// loads the dialogs' libraries. The game hands its command line over to it unchanged.

#include "app/CommandLine.h"

namespace kax {

// The configuration (/c, /s) and the send dialog (/h).
bool isDialogMode(RunMode mode);

// Runs the dialogs' program in place of this process with the same arguments. When it cannot be
// started, says so in a box and on stderr, naming the program and the reason, and returns 1.
int switchToDialogsProgram(int argc, const char* const* argv);

} // namespace kax
