// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-dialogs: the configuration and the send dialog, started by the game with its own command line.

#include "app/CommandLine.h"
#include "app/DialogsProgram.h"
#include "dialogs/DialogModes.h"
#include "platform/system/Diagnostics.h"
#include "settings/LanguageChoice.h"

int main(int argc, char** argv) {
    const kax::LaunchOptions options = kax::parseLaunchOptions(argc, argv);
    if (!options.usage) {
        kax::reportDiagnostic(options.usage.reason() + " (see kax --help)");
        return 2;
    }
    if (!kax::isDialogMode(options.mode)) {
        kax::reportDiagnostic("the dialogs are started by kax /c or kax /h (see kax --help)");
        return 2;
    }
    kax::setCurrentLanguage(kax::runLanguage(options.language, options.settingsFile));
    return kax::runDialogMode(options);
}
