// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunMain.h"

#include "app/Application.h"
#include "app/DemoRun.h"

#include <exception>

namespace kax {

// Carries the process from creating its objects through the game to its exit status, with the demo
// set up before and finished after the run.
int runMain(const LaunchOptions& options, DemoRun& demo) {
    createProcessObjects();
    Application& app = *theApplication;
    RunSetup setup;
    setup.settingsFile = options.settingsFile;
    setup.windowed = options.windowed;
    setup.renderer = options.renderer;
    // Goes before configure, so that what the demo puts into setup reaches the application.
    demo.setUp(setup, app.windowEvents());
    app.configure(setup);
    bool failed = false;
    try {
        app.runGameMode();
    } catch (const std::exception& failure) {
        app.shutdown();
        app.showError(failure.what());
        failed = true;
    }
    // Runs after a failure too, and while the application whose window events the demo was given
    // still exists.
    const bool demoDone = demo.finish();
    destroyProcessObjects();
    return failed || !demoDone ? 1 : 0;
}

} // namespace kax
