// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogsProgram.h"

#include "platform/system/Paths.h"
#include "platform/system/ProgramSwitch.h"
#include "platform/window/MessageBox.h"
#include "resources/StringTable.h"

namespace kax {

// Tells the dialog modes from the game's own and hands the process over to the dialogs' program.
bool isDialogMode(RunMode mode) {
    return mode == RunModeConfig || mode == RunModeConfigNoOwner || mode == RunModePreview ||
           mode == RunModeSendHighscore;
}

int switchToDialogsProgram(int argc, const char* const* argv) {
    const std::string reason = switchToProgram(dialogsProgramPathFor(gameExecutablePath()), argc, argv);
    // Coming back from switchToProgram at all counts as failure: its result is the reason, shown
    // under the translated message.
    SdlMessageBox().showError(std::string(loadString(StringDialogsMissing)) + "\n" + reason);
    return 1;
}

} // namespace kax
