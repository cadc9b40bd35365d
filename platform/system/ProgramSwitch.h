// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands the process over to another program of the game with the same arguments, as if the player
// had started that one.

#include "platform/system/Result.h"

#include <string>

namespace kax {

// Runs program in place of this process, its first argument the program's path and the rest argv's
// from argv[1] on; returns only when that cannot be done: the failure, with the reason.
Failure switchToProgram(const std::string& program, int argc, const char* const* argv);

} // namespace kax
