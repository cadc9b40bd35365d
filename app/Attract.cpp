// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the idle hub's demo borrows of the run, and gives back.

#include "app/Application.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "platform/system/Diagnostics.h"

#include <filesystem>

namespace kax {

// Only the file name in the archive's path is replaced, so "data/game.dat" leads to
// "data/kax-attract.dem".
void Application::loadAttractDemo(const std::string& archive) {
    const std::string path = std::filesystem::path(archive).replace_filename(AttractDemoFile).string();
    std::error_code missing;
    // With the error code passed in, a folder that cannot be read counts as having no demo instead
    // of throwing.
    if (!std::filesystem::exists(path, missing)) return; // a build without the demo: the hub only waits
    std::string error;
    if (!attract_.load(path, archive, error)) reportDiagnostic(error + "; the idle hub plays no demo");
}

bool Application::DemoRouting::hubAtStart() const {
    return app_.active_ && app_.scenes_.state() == SceneHighscore && theHighscoreScene != nullptr &&
           theHighscoreScene->state() == HubStart;
}

// The run's values are copied before the first of them is overwritten, and demoEnds restores these
// copies. A second call before demoEnds would save the demo's values as the run's.
void Application::DemoRouting::demoBegins(const DemoStart& start) {
    soundSwitch_ = app_.sound_.switchedOn();
    gameKeys_ = app_.settings_.gameKeys;
    randomState_ = gameRandomSeed();
    table_ = app_.highscores_;
    app_.sound_.setSwitchedOn(false); // the demo plays silently
    app_.settings_.gameKeys = start.gameKeys;
    seedGameRandom(start.seed);
    for (size_t i = 0; i < start.input.keyDown.size(); ++i)
        app_.keyboardHook_.keyDown[i] = start.input.keyDown[i];
    app_.mouseHook_.pointerX = start.input.pointerX;
    app_.mouseHook_.pointerY = start.input.pointerY;
    if (theGameScene != nullptr) theGameScene->showDemoSign(true);
}

void Application::DemoRouting::demoEnds() {
    if (theGameScene != nullptr) theGameScene->showDemoSign(false);
    app_.sound_.setSwitchedOn(soundSwitch_);
    app_.settings_.gameKeys = gameKeys_;
    seedGameRandom(randomState_);
    // The whole table goes back, so a row entered while the demo ran is dropped.
    app_.highscores_ = table_;
    app_.gamepad_.releaseAll();
    app_.scenes_.switchScene(SceneHighscore);
    // The keys held and the pointer were overwritten without a copy, so they come from the
    // window's events instead.
    app_.windowEvents_.refreshInput(app_.keyboardHook_, app_.mouseHook_);
}

} // namespace kax
