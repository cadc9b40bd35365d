// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Kax: the entry point reads the command line and runs the game, or hands a dialog mode over to
// the dialogs' program.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DemoRun.h"
#include "app/DialogsProgram.h"
#include "app/RunMain.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"
#include "settings/LanguageChoice.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    const kax::LaunchOptions options = kax::parseLaunchOptions(argc, argv);
    if (options.help) {
        std::fputs(kax::UsageText, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kax %s\n", KAX_VERSION);
        return 0;
    }
    if (!options.usage) {
        kax::reportDiagnostic(options.usage.reason() + " (see --help)");
        return 2;
    }
    kax::setCurrentLanguage(kax::runLanguage(options.language, options.settingsFile));
    if (kax::isDialogMode(options.mode)) return kax::switchToDialogsProgram(argc, argv);
    auto demo = std::make_unique<kax::DemoRun>(options.demo);
    if (const kax::Result<> prepared = demo->prepare(kax::archiveFilesFor(kax::archivePath())); !prepared) {
        kax::reportDiagnostic(prepared.reason());
        return 1;
    }
    return kax::runMain(options, std::move(demo));
}
