// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AttractHost.h"

#include "app/DemoPlayer.h"
#include "app/FrameLoop.h"
#include "app/RunRecorder.h"
#include "app/SceneDirector.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "settings/Settings.h"
#include "sound/GameSound.h"

namespace kax {

// The null check comes before the state is asked, so without a hub scene the answer is false.
bool AttractHost::hubAtStart() const {
    const HighscoreScene* hub = parts_.scenes.hub();
    return parts_.loop.active() && parts_.scenes.state() == SceneHighscore && hub != nullptr &&
           hub->state() == HubStart;
}

bool AttractHost::inGame() const {
    return parts_.scenes.state() == SceneGame;
}

void AttractHost::showDemoSign(bool shown, const std::string& name) {
    if (GameScene* game = parts_.scenes.game()) game->showDemoSign(shown, name);
}

// The copies come first: applyStart is handed the same settings and table, and demoEnds can give
// back only what was saved here. Each call needs its demoEnds before the next, or the demo's
// values would be saved as the run's.
void AttractHost::demoBegins(DemoPlayer& demo, const std::string* watchedRow) {
    Settings& settings = parts_.settings;
    soundSwitch_ = parts_.sound.switchedOn();
    gameKeys_ = settings.gameKeys;
    colourDepth_ = settings.colourDepth;
    storedRows_ = settings.highscoreRows;
    randomState_ = gameRandomSeed();
    table_ = parts_.table;
    parts_.sound.setSwitchedOn(false); // the demo plays silently
    // Off before the scene can switch to the game, so that the demo's game is not taken for a run;
    // demoEnds turns it on again only after the switch back to the hub.
    parts_.runs.setEnabled(false);
    demo.applyStart(settings, parts_.table);
    demo.applyStartInput(parts_.keyboard, parts_.mouse);
    // A run (a row's, a champion's) begins with its game, before its first frame; the game's own
    // demo starts it from the hub.
    if (watchedRow != nullptr || demo.start().beginsInGame) parts_.scenes.switchScene(SceneGame);
    showDemoSign(true, watchedRow != nullptr ? *watchedRow : demo.start().playerName);
}

void AttractHost::demoEnds(bool watched) {
    Settings& settings = parts_.settings;
    showDemoSign(false);
    parts_.sound.setSwitchedOn(soundSwitch_);
    settings.gameKeys = gameKeys_;
    settings.colourDepth = colourDepth_;
    settings.highscoreRows = storedRows_;
    seedGameRandom(randomState_);
    parts_.table = table_;
    parts_.loop.input().releasePad();
    parts_.scenes.switchScene(SceneHighscore);
    parts_.runs.setEnabled(true);
    // Set after the switch to the hub, and only for a watched run; the idle demo leaves the hub in
    // the state the switch gave it.
    if (HighscoreScene* hub = parts_.scenes.hub(); watched && hub != nullptr) hub->setState(HubTable, 0);
    parts_.window.readInput(parts_.keyboard, parts_.mouse);
}

} // namespace kax
