// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options board over the running game: opened on what the run has now, its changes put into
// the run at once where they can be (sound, music, window mode, game keys), and stored into the
// settings file when it closes. The window mode the board stores is the one the player ended in, by
// the board or by Alt+Enter while it was open.

#include "options/OptionsBoard.h"
#include "scene/Services.h"

namespace kax {

void openOptions(OptionsBoard& board, Services& services);
// After a change on the board from before: what changed goes into the run.
void applyOptions(const OptionValues& before, const OptionsBoard& board, Services& services);
// Each frame the board is shown: it follows the run's window mode, switched by Alt+Enter too.
void followWindowMode(OptionsBoard& board, const Services& services);
// Stores what the player chose since the board opened (a failed write is said on standard error by the
// store).
void storeOptions(OptionsBoard& board, Services& services);

} // namespace kax
