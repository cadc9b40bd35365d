// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owner of the three scenes: the one place that knows which scene a SceneState names. It
// performs the switches that the scenes and the program's own keys ask for; the frame loop sees
// only the current Scene.

#include "scene/Scene.h"
#include "scene/Services.h"

#include <memory>

namespace kax {

class EventPump;
class GameScene;
class HighscoreScene;
class IntroScene;

class SceneDirector final : public SceneSwitcher {
public:
    explicit SceneDirector(EventPump& events);
    ~SceneDirector() override;
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    // Creates the scenes on the services: the game, then the hub, then the intro.
    void create(Services& services);
    // Leaves and destroys them in the same order; no scene is current afterwards.
    void destroy();

    // Leaves the current scene (unless it is asked for again) and enters the one asked for;
    // SceneNone posts the quit request. A finished game's score goes to stdout as "score N".
    void switchScene(const SceneRequest& request) override;
    // Null while no scene is current.
    Scene* current() const { return sceneOf(state_); }
    SceneState state() const { return state_; }

private:
    Scene* sceneOf(SceneState state) const;
    void leaveCurrent();

    EventPump& events_;
    std::unique_ptr<GameScene> game_;
    std::unique_ptr<HighscoreScene> hub_;
    std::unique_ptr<IntroScene> intro_;
    SceneState state_ = SceneNone;
};

// The three scenes for the code that reaches them directly (tests, tools); null while they do not
// exist. They point at the director's scenes.
extern GameScene* theGameScene;
extern HighscoreScene* theHighscoreScene;
extern IntroScene* theIntroScene;

} // namespace kax
