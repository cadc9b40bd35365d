// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogsProgram.h"

#include "platform/system/Paths.h"
#include "platform/system/ProgramSwitch.h"
#include "platform/window/MessageBox.h"
#include "resources/StringTable.h"

namespace kax {

bool isDialogMode(RunMode mode) {
    return mode == RunModeConfig || mode == RunModeSendHighscore;
}

int switchToDialogsProgram(int argc, const char* const* argv) {
    // The dialogs' program is run only from where this one is known to lie: without its own path
    // (no /proc) it would be looked for in whatever folder the game was started from.
    const std::string game = gameExecutablePath();
    const std::string reason =
        game.empty() ? std::string(DialogsProgramName) + " cannot be found: the game's own path is unknown"
                     : switchToProgram(dialogsProgramPathFor(game), argc, argv).reason;
    SdlMessageBox().showError(std::string(loadString(StringDialogsMissing)) + "\n" + reason);
    return 1;
}

} // namespace kax
