// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owner of the three scenes: the one place that knows which scene a SceneState names. It
// performs the switches that the scenes and the program's own keys ask for; the frame loop sees
// only the current Scene.

#include "scene/Scene.h"
#include "scene/Services.h"

#include <memory>
#include <vector>

namespace kax {

class EventPump;
class GameScene;
class HighscoreScene;
class IntroScene;

// Told of every switch the director is asked for, before it happens (the run's output prints a
// finished game's score).
class SceneWatcher {
public:
    virtual ~SceneWatcher() = default;
    virtual void switching(const SceneRequest& request, SceneState from) = 0;
};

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
    // SceneNone posts the quit request.
    void switchScene(const SceneRequest& request) override;
    // Lets the scene asked for load ahead what its next enter needs (Scene::prepare); no scene is
    // current yet.
    void prepare(const SceneRequest& request);
    // The watcher is told of every switch from now on; it outlives the director.
    void watch(SceneWatcher& watcher) { watchers_.push_back(&watcher); }
    // Null while no scene is current.
    Scene* current() const { return sceneOf(state_); }
    SceneState state() const { return state_; }
    // Null before create and after destroy.
    GameScene* game() const { return game_.get(); }
    HighscoreScene* hub() const { return hub_.get(); }

private:
    Scene* sceneOf(SceneState state) const;
    void leaveCurrent();

    EventPump& events_;
    std::vector<SceneWatcher*> watchers_;
    std::unique_ptr<GameScene> game_;
    std::unique_ptr<HighscoreScene> hub_;
    std::unique_ptr<IntroScene> intro_;
    SceneState state_ = SceneNone;
};

// The three scenes for the tests and the end-to-end recorder, which reach them directly; null while
// they do not exist. They point at the director's scenes.
extern GameScene* theGameScene;
extern HighscoreScene* theHighscoreScene;
extern IntroScene* theIntroScene;

} // namespace kax
