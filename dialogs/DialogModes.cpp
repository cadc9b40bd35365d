// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogModes.h"

#include "app/GameArchives.h"
#include "app/RunStore.h"
#include "dialogs/config/ConfigurationMode.h"
#include "dialogs/send/SendMode.h"
#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/MessageBox.h"
#include "storage/StorageArchive.h"

#include <exception>

namespace kax {
namespace {

// Opens the game archives for this mode alone; the configuration mode runs without them. The runs
// folder is derived from the settings file named on the command line, so both belong together.
void sendHighscore(SettingsStore& store, const std::string& settingsFile) {
    StorageArchive archive;
    openGameArchives(archive, archivePath());
    runSendHighscore(archive, store, runsFolderFor(settingsFile));
}

} // namespace

int runDialogMode(const LaunchOptions& options) {
    // An empty name selects the default-constructed store.
    SettingsStore store =
        options.settingsFile.empty() ? SettingsStore() : SettingsStore(options.settingsFile);
    try {
        switch (options.mode) {
        case RunModeConfig:
            runConfigurationSheet(store, true);
            break;
        case RunModeSendHighscore:
            sendHighscore(store, options.settingsFile);
            break;
        // Nothing is run for the game mode, and the result is 0.
        case RunModeGame:
            break;
        }
    } catch (const std::exception& failure) {
        // A std::exception thrown by a mode ends here, as a message box and status 1.
        SdlMessageBox().showError(failure.what());
        return 1;
    }
    return 0;
}

} // namespace kax
