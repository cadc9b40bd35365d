// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunMain.h"

#include "app/Application.h"
#include "app/DemoRun.h"
#include "platform/system/FrameDriver.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace kax {

namespace {

// What the frames share until the run ends; held by the frame driver's calls, which can outlive
// runMain's own stack (in the browser).
struct GameRun {
    Application* app = nullptr;
    std::unique_ptr<DemoRun> demo;
    std::optional<std::string> failure; // what ended the run, when something failed
};

bool runFrame(GameRun& run) {
    try {
        run.app->runOnce();
        return run.app->running();
    } catch (const std::exception& failure) {
        run.failure = failure.what();
        return false;
    }
}

int endRun(GameRun& run) {
    run.app->shutdown();
    if (run.failure) run.app->showError(*run.failure);
    const bool failed = run.failure.has_value();
    const bool demoDone = run.demo->finish(failed);
    destroyProcessObjects();
    return failed || !demoDone ? 1 : 0;
}

} // namespace

int runMain(const LaunchOptions& options, std::unique_ptr<DemoRun> demo) {
    createProcessObjects();
    auto run = std::make_shared<GameRun>();
    run->app = theApplication.get();
    run->demo = std::move(demo);
    RunSetup setup;
    setup.settingsFile = options.settingsFile;
    setup.windowed = options.windowed;
    setup.renderer = options.renderer;
    run->demo->setUp(setup, run->app->windowEvents());
    run->app->configure(setup);
    try {
        run->app->initRunMode();
        run->app->beginLoop();
    } catch (const std::exception& failure) {
        run->failure = failure.what();
        return endRun(*run);
    }
    return runFrames(
        setup.framePacing, [run] { return runFrame(*run); }, [run] { return endRun(*run); });
}

} // namespace kax
