// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The idle hub's demo in the frame loop.

#include "app/Application.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "highscore/HighscoreScene.h"
#include "platform/Diagnostics.h"

#include <filesystem>

namespace kax {

void Application::loadAttractDemo(const std::string& archive) {
    const std::string path = std::filesystem::path(archive).replace_filename(AttractDemoFile).string();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return; // a build without the demo: the hub only waits
    std::string error;
    if (!attract_.load(path, archive, error)) reportDiagnostic(error + "; the idle hub plays no demo");
}

void Application::startAttract() {
    beforeAttract_ = {soundSwitch, settings.gameKeys, gameRandomSeed(), highscores};
    const DemoStart& start = attract_.start();
    attract_.begin();
    if (!attract_.nextFrame(attractFrame_)) {
        attract_.end();
        return;
    }
    soundSwitch = false; // the demo plays silently
    settings.gameKeys = start.gameKeys;
    seedGameRandom(start.seed);
    for (size_t i = 0; i < start.input.keyDown.size(); ++i) keyboardHook.keyDown[i] = start.input.keyDown[i];
    mouseHook.pointerX = start.input.pointerX;
    mouseHook.pointerY = start.input.pointerY;
    attractDueMs_ = 0;
}

void Application::playAttractFrame(uint32_t elapsedMs) {
    // At the recorded pace: a frame once its time has passed, never a burst to catch up.
    attractDueMs_ = std::min(attractDueMs_ + elapsedMs, attractFrame_.elapsedMs);
    if (attractDueMs_ < attractFrame_.elapsedMs) return;
    attractDueMs_ = 0;
    for (const DemoItem& item : attractFrame_.items) {
        if (item.isState) continue; // a focus change of the recording; the demo knows none
        handleWindowEvent(item.event);
    }
    if (!attract_.playing()) return;
    if (theGameScene != nullptr) theGameScene->showDemoSign(scenes_.state() == SceneGame);
    frameUpdate(attractFrame_.elapsedMs, true);
    if (!attract_.nextFrame(attractFrame_) || attract_.leftTheGame(scenes_.state() == SceneGame))
        endAttract();
}

void Application::endAttract() {
    if (!attract_.playing()) return;
    attract_.end();
    if (theGameScene != nullptr) theGameScene->showDemoSign(false);
    soundSwitch = beforeAttract_.soundSwitch;
    settings.gameKeys = beforeAttract_.gameKeys;
    seedGameRandom(beforeAttract_.randomState);
    highscores = beforeAttract_.table;
    scenes_.switchScene(SceneHighscore);
    keyboardHook.refresh();
    if (mouseHook.isInstalled()) mouseHook.refresh();
    gamepad_.releaseAll();
}

} // namespace kax
