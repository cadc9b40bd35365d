// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SceneDirector.h"

#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "intro/IntroScene.h"
#include "platform/window/Events.h"

namespace kax {

GameScene* theGameScene = nullptr;
HighscoreScene* theHighscoreScene = nullptr;
IntroScene* theIntroScene = nullptr;

SceneDirector::SceneDirector(EventPump& events) : events_(events) {}

// Without a shutdown before, the scenes go in the reverse order of their creation, not left.
SceneDirector::~SceneDirector() {
    // The members are destroyed after this body, so the pointers are cleared while the scenes
    // still exist.
    theGameScene = nullptr;
    theHighscoreScene = nullptr;
    theIntroScene = nullptr;
}

void SceneDirector::create(Services& services) {
    game_ = std::make_unique<GameScene>(services);
    hub_ = std::make_unique<HighscoreScene>(services);
    intro_ = std::make_unique<IntroScene>(services);
    // Set only after all three constructors have returned, so a scene cannot reach the others
    // through these pointers while it is being built.
    theGameScene = game_.get();
    theHighscoreScene = hub_.get();
    theIntroScene = intro_.get();
}

void SceneDirector::destroy() {
    // Cleared first, so current() is already null while the scenes leave. Each scene is left here,
    // whether or not it was the current one.
    state_ = SceneNone;
    if (game_) game_->leave();
    theGameScene = nullptr;
    game_.reset();
    if (hub_) hub_->leave();
    theHighscoreScene = nullptr;
    hub_.reset();
    if (intro_) intro_->leave();
    theIntroScene = nullptr;
    intro_.reset();
}

Scene* SceneDirector::sceneOf(SceneState state) const {
    switch (state) {
    // Intro and outro are two states of one scene object.
    case SceneIntro:
    case SceneOutro:
        return intro_.get();
    case SceneHighscore:
        return hub_.get();
    case SceneGame:
        return game_.get();
    default:
        return nullptr;
    }
}

void SceneDirector::leaveCurrent() {
    if (Scene* scene = current()) scene->leave();
    state_ = SceneNone;
}

void SceneDirector::prepare(const SceneRequest& request) {
    if (Scene* scene = sceneOf(request.next)) scene->prepare(request);
}

void SceneDirector::switchScene(const SceneRequest& request) {
    // Told while state_ still names the old scene and before that scene has been left.
    for (SceneWatcher* watcher : watchers_) watcher->switching(request, state_);
    if (request.next >= SceneNone) {
        leaveCurrent();
        events_.postQuit();
        return;
    }
    // Asking for the current state enters its scene again without leaving it. From intro to outro
    // the states differ, so the shared scene is left and then entered.
    if (request.next != state_) leaveCurrent();
    state_ = request.next;
    if (Scene* scene = current()) scene->enter(request);
}

} // namespace kax
