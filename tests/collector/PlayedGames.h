// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole games played in-process from the hub with the built archive, each keeping its run: by an
// aimer that chooses every frame where the pointer goes and whether it shoots, or by a recorded
// demo played to the game's end.

#include "app/DemoPlayer.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "platform/window/VirtualKeys.h"
#include "tests/collector/DemoRuns.h"
#include "tests/support/AimAtFigure.h"
#include "tests/support/BuiltGame.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {

struct PlayedGame {
    std::vector<uint8_t> run;
    int32_t score = 0;
};

// Where the pointer goes this frame and whether the left button shoots there.
struct Aim {
    Point at;
    bool shoot = false;
};
using Aimer = std::function<Aim(GameScene& game, uint32_t frame, Point pointer)>;

// The random seed every played game starts from. With it a game repeats, figures and all; from
// this one the aim bot's game, its shots each a frame later, lasts longer by a time bonus.
constexpr uint32_t PlayedGameSeed = 39;

// A game at 60 frames a second; an empty magazine is reloaded with the right button.
inline PlayedGame playGame(const Aimer& aimer) {
    BuiltGame game;
    Application& app = game.app();
    game.start();
    seedGameRandom(PlayedGameSeed); // the game scene seeds from the clock; a failure here repeats
    app.beginLoop();
    game.frame(16, {{WindowEvent::KeyDown, VkSpace}, {WindowEvent::KeyUp, VkSpace}}); // to the hub
    game.frame(16, {{WindowEvent::KeyDown, VkF2}, {WindowEvent::KeyUp, VkF2}});       // a new game
    PlayedGame played;
    Point pointer{320, 240};
    for (uint32_t i = 0; app.scenes().state() == SceneGame; ++i) {
        const uint32_t ms = 16 + i % 3 / 2; // 16, 16, 17: 60 a second
        const Aim aim = aimer(*theGameScene, i, pointer);
        pointer = aim.at;
        if (theGameScene->ammo() == 0)
            game.frame(ms, {{WindowEvent::MouseMove, 0, 0, aim.at.x, aim.at.y},
                            {WindowEvent::MouseButtonDown, 0, 1, aim.at.x, aim.at.y},
                            {WindowEvent::MouseButtonUp, 0, 1, aim.at.x, aim.at.y}});
        else if (aim.shoot)
            game.frame(ms, {{WindowEvent::MouseMove, 0, 0, aim.at.x, aim.at.y},
                            {WindowEvent::MouseButtonDown, 0, 0, aim.at.x, aim.at.y},
                            {WindowEvent::MouseButtonUp, 0, 0, aim.at.x, aim.at.y}});
        else
            game.frame(ms, {{WindowEvent::MouseMove, 0, 0, aim.at.x, aim.at.y}});
        played.score = theGameScene->score();
    }
    played.run = app.runs().takeRun();
    app.shutdown();
    return played;
}

// The aim bot: the pointer jumps onto a figure the moment one is in view and shoots.
inline Aim aimBot(GameScene& game, uint32_t frame, Point pointer) {
    const std::optional<Point> target = aimAtFigure(game, frame, true);
    return target ? Aim{*target, true} : Aim{pointer, false};
}

// A hand: the pointer glides onto the figure it follows, closing a sixth of the way each frame,
// and shoots once it is on it.
inline Aimer aimingHand() {
    return [pick = uint32_t(0)](GameScene& game, uint32_t, Point pointer) mutable -> Aim {
        const std::optional<Point> target = aimAtFigure(game, pick, true);
        if (!target) return {pointer, false};
        const int32_t dx = target->x - pointer.x, dy = target->y - pointer.y;
        if (dx * dx + dy * dy <= 4) {
            ++pick;
            return {*target, true};
        }
        return {{pointer.x + (dx + (dx > 0 ? 5 : -5)) / 6, pointer.y + (dy + (dy > 0 ? 5 : -5)) / 6}, false};
    };
}

// A recorded demo played through the game (its own pace left out), with 20 quiet seconds after it;
// the run of the game in it.
inline PlayedGame playDemo(const std::string& path) {
    std::optional<DemoPlayer> player; // it outlives the game it plays
    BuiltGame game;
    Application& app = game.app();
    DemoReader reader;
    const Result<> opened = reader.openBytes(withQuietEnd(path, 20000), path);
    EXPECT_TRUE(opened) << opened.reason();
    player.emplace(app.windowEvents(), LiveInput::QuitOnly, std::move(reader));
    player->setPacing(false);
    game.setup.replay = &*player;
    PlayedGame played;
    game.run();
    played.run = app.runs().takeRun();
    return played;
}

} // namespace kax
