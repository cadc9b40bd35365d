// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunMain.h"

#include "app/Application.h"
#include "app/DemoRun.h"
#include "config/ConfigurationMode.h"

#include <exception>

namespace kax {

int runMain(const LaunchOptions& options, DemoRun& demo) {
    createProcessObjects();
    Application& app = *theApplication;
    RunSetup setup;
    setup.settingsFile = options.settingsFile;
    setup.windowed = options.windowed;
    setup.renderer = options.renderer;
    demo.setUp(setup, app.windowEvents());
    app.configure(setup);
    bool failed = false;
    try {
        switch (options.mode) {
        case RunModeGame:
            app.runGameMode();
            break;
        case RunModeConfig:
        case RunModeConfigNoOwner:
            app.runConfigurationMode(options.mode == RunModeConfig);
            break;
        case RunModeSendHighscore:
            app.runSendHighscoreMode();
            break;
        case RunModePreview:
            showPreview();
            break;
        }
    } catch (const std::exception& failure) {
        app.shutdown();
        app.showError(failure.what());
        failed = true;
    }
    const bool demoDone = demo.finish();
    destroyProcessObjects();
    return failed || !demoDone ? 1 : 0;
}

} // namespace kax
