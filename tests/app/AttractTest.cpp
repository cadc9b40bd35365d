// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The idle hub plays the built demo with the built archive, on an injected clock: after 30 seconds
// without input, until a key, a click or a gamepad button brings the hub back at once, or to its
// end; nothing it does stays. A demo of another archive or a damaged one never holds the game up.

#include "app/Application.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/AppFixture.h"
#include "tests/support/AimAtFigure.h"
#include "tests/support/BuiltGame.h"
#include "tests/support/GraphicsFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kax {
namespace {

class AttractTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.start(); // unpaced: the demo's frames follow one another at once
        app().beginLoop();
        ASSERT_TRUE(app().attract().available()) << "bin/kax-attract.dem beside the archive";
        frame(16, {{WindowEvent::KeyDown, VkSpace}, {WindowEvent::KeyUp, VkSpace}}); // to the hub
        ASSERT_EQ(app().scenes().state(), SceneHighscore);
    }
    void TearDown() override {
        if (theApplication) app().shutdown();
    }
    static Application& app() { return BuiltGame::app(); }
    void frame(uint32_t ms, std::initializer_list<WindowEvent> waiting = {}) { game.frame(ms, waiting); }
    bool inHubStart() const {
        return app().scenes().state() == SceneHighscore && theHighscoreScene->state() == HubStart;
    }
    // Idle in the hub's start for the whole idle time, then into the demo's game.
    void idleIntoTheDemo() {
        for (uint32_t s = 0; s < AttractMode::IdleMs / 1000; ++s) frame(1000);
        ASSERT_TRUE(app().attract().playing());
        for (int i = 0; i < 10; ++i) frame(33);
        ASSERT_EQ(app().scenes().state(), SceneGame);
    }

    BuiltGame game;
    const TempDir& dir = game.dir;
};

TEST_F(AttractTest, TheIdleTimeCountsOnlyWithoutInputInTheHubsStart) {
    for (uint32_t s = 0; s < AttractMode::IdleMs / 1000 - 1; ++s) frame(1000);
    frame(500, {{WindowEvent::MouseMove, 0, 0, 100, 100}}); // someone is there
    for (uint32_t s = 0; s < AttractMode::IdleMs / 1000 - 1; ++s) frame(1000);
    EXPECT_FALSE(app().attract().playing());
    theHighscoreScene->setState(HubRules, 0); // reading the rules is no idle hub
    for (uint32_t s = 0; s < AttractMode::IdleMs / 1000 + 5; ++s) frame(1000);
    EXPECT_FALSE(app().attract().playing());
    theHighscoreScene->setState(HubStart, 0);
    for (uint32_t s = 0; s < AttractMode::IdleMs / 1000 - 1; ++s) frame(1000);
    EXPECT_FALSE(app().attract().playing());
    frame(1000);
    EXPECT_TRUE(app().attract().playing());
}

// The demo plays its own game with its own keys, silently under a "Demo" sign; a key, a click or a
// gamepad button ends it at once (and does nothing else), a move of the pointer or the stick does not.
TEST_F(AttractTest, AKeyAClickOrAGamepadButtonBringsTheHubBackAtOnce) {
    const std::array<uint8_t, 3> playersKeys = {'W', 'A', 'D'};
    struct Case {
        const char* what;
        WindowEvent event;
        bool ends;
    } cases[] = {
        {"pointer", {WindowEvent::MouseMove, 0, 0, 10, 10}, false},
        {"stick", {WindowEvent::PadStick, 0, 0, 30000, 0}, false},
        {"key", {WindowEvent::KeyDown, VkEscape}, true},
        {"click", {WindowEvent::MouseButtonDown, 0, 0, 320, 240}, true},
        {"gamepad", {WindowEvent::PadButtonDown, 0, PadButtonA}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().services().settings.gameKeys = playersKeys;
        const auto table = app().highscores().rawBytes();
        const std::vector<uint8_t> tableBefore(table.begin(), table.end());
        idleIntoTheDemo();
        EXPECT_TRUE(theGameScene->demoSignShown());
        EXPECT_FALSE(app().services().sound.switchedOn());
        EXPECT_EQ(app().services().settings.gameKeys, (std::array<uint8_t, 3>{VkSpace, VkLeft, VkRight}));
        frame(33, {c.event});
        if (!c.ends) {
            EXPECT_TRUE(app().attract().playing());
            frame(33, {{WindowEvent::KeyDown, 'Q'}});
        }
        EXPECT_FALSE(app().attract().playing());
        EXPECT_TRUE(inHubStart()) << "the press is spent on ending the demo";
        EXPECT_FALSE(theGameScene->demoSignShown());
        EXPECT_TRUE(app().services().sound.switchedOn());
        EXPECT_EQ(app().services().settings.gameKeys, playersKeys);
        const auto after = app().highscores().rawBytes();
        EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), tableBefore);
        frame(33, {{WindowEvent::KeyUp, VkEscape}, {WindowEvent::MouseButtonUp, 0, 0, 320, 240}});
        EXPECT_TRUE(inHubStart());
    }
}

// Played to its end, the demo is a good game that stops before its time is up, so no score reaches
// the table; the hub is back and the file holds no table.
TEST_F(AttractTest, TheDemoPlaysAGoodGameToItsEndAndLeavesNothing) {
    const auto table = app().highscores().rawBytes();
    const std::vector<uint8_t> tableBefore(table.begin(), table.end());
    idleIntoTheDemo();
    int32_t score = 0;
    for (int i = 0; i < 5000 && app().attract().playing(); ++i) {
        score = theGameScene->score();
        frame(33);
    }
    EXPECT_FALSE(app().attract().playing());
    EXPECT_TRUE(inHubStart());
    EXPECT_GE(score, 300);
    const auto after = app().highscores().rawBytes();
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), tableBefore);
    app().tableStore().wait();
    EXPECT_FALSE(SettingsStore(dir.path() + "/settings.reg").read(SettingsValueHighscores).has_value());
}

// A demo of the given frames beside the stand-in archive, recorded with it or with another one.
class AttractDemoFaults : public AppFixture {
protected:
    void SetUp() override {}
    void besideTheArchive() override {
        DemoStart start;
        start.gameKeys = {VkSpace, VkLeft, VkRight};
        if (ofThisArchive) {
            ASSERT_TRUE(identifyArchives(start, {archiveFile()}));
        }
        DemoWriter writer;
        const Result<> opened = writer.open(dir.path() + "/" + AttractDemoFile, start);
        ASSERT_TRUE(opened) << opened.reason();
        for (uint32_t ms : frameMs) writer.endFrame(ms);
    }
    void toTheHub() {
        frame(16, {key(VkSpace), key(VkSpace, false)});
        ASSERT_EQ(app().scenes().state(), SceneHighscore);
    }
    void idle(uint32_t seconds) {
        for (uint32_t s = 0; s < seconds; ++s) frame(1000);
    }
    bool inHubStart() const {
        return app().scenes().state() == SceneHighscore && theHighscoreScene->state() == HubStart;
    }

    std::vector<uint32_t> frameMs = {33, 33, 33};
    bool ofThisArchive = true;
};

// The archive is hashed for the demo's check only once the demo is wanted, not before the first frame.
TEST_F(AttractDemoFaults, TheDemoIsCheckedAgainstTheArchiveOnlyWhenFirstWanted) {
    ofThisArchive = false;
    testing::internal::CaptureStderr();
    start();
    toTheHub();
    idle(AttractMode::IdleMs / 1000 - 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    idle(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("recorded with another archive"), std::string::npos) << said;
    EXPECT_NE(said.find("the idle hub plays no demo"), std::string::npos) << said;
    EXPECT_FALSE(app().attract().playing());
    EXPECT_FALSE(app().attract().available());
    EXPECT_TRUE(inHubStart());
}

// A frame that claims more time than the pacing waits for is damage: the hub is back at once, it
// is said once, and the demo is not played again.
TEST_F(AttractDemoFaults, AFrameThatClaimsMinutesIsADamagedDemo) {
    frameMs = {33, 600000, 33};
    start(); // at the demo's pace
    toTheHub();
    idle(AttractMode::IdleMs / 1000);
    ASSERT_TRUE(app().attract().playing());
    testing::internal::CaptureStderr();
    frame(16);
    frame(16);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app().attract().playing());
    EXPECT_TRUE(inHubStart());
    EXPECT_NE(said.find("claims 600000 ms"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    idle(AttractMode::IdleMs / 1000 + 1);
    EXPECT_FALSE(app().attract().playing());
}

// A quit request (SIGTERM arrives as one) ends the game whatever the demo holds.
TEST_F(AttractDemoFaults, AQuitRequestEndsTheGameWhateverTheDemoHolds) {
    frameMs = {33, 600000};
    start();
    toTheHub();
    idle(AttractMode::IdleMs / 1000);
    ASSERT_TRUE(app().attract().playing());
    frame(16, {{WindowEvent::Quit}});
    EXPECT_FALSE(app().running());
}

// A row of the table with a run: a game played here with a few hits, its score placed and named, so
// the run store keeps the game for the row.
class WatchRunTest : public AttractTest {
protected:
    void SetUp() override {
        AttractTest::SetUp();
        frame(16, {{WindowEvent::KeyDown, VkF2}, {WindowEvent::KeyUp, VkF2}});
        for (uint32_t i = 0; app().scenes().state() == SceneGame; ++i) {
            if (theGameScene->ammo() == 0) { // the reload
                frame(33, {{WindowEvent::MouseButtonDown, 0, 1, 320, 240},
                           {WindowEvent::MouseButtonUp, 0, 1, 320, 240}});
                continue;
            }
            const std::optional<Point> target = i % 6 == 0 ? aimAtFigure(*theGameScene, i) : std::nullopt;
            if (!target) {
                frame(33 + i % 5);
                continue;
            }
            const Point at = *target;
            frame(33, {{WindowEvent::MouseMove, 0, 0, at.x, at.y},
                       {WindowEvent::MouseButtonDown, 0, 0, at.x, at.y},
                       {WindowEvent::MouseButtonUp, 0, 0, at.x, at.y}});
        }
        recordedScore = theGameScene->score();
        // The score is placed; the name confirmed, its row keeps the game's run.
        ASSERT_EQ(theHighscoreScene->state(), HubNaming);
        namedRow = theHighscoreScene->stateParameter();
        for (uint8_t vk : {uint8_t('Z'), uint8_t('O'), uint8_t('E'), uint8_t(VkReturn)})
            frame(16, {{WindowEvent::KeyDown, vk}, {WindowEvent::KeyUp, vk}});
        app().runStore().wait();
        ASSERT_TRUE(std::filesystem::exists(runFile()));
        theHighscoreScene->setState(HubTable, 0);
    }
    std::string runFile() const { return app().runStore().fileOf(app().highscores().entry(namedRow)); }
    // A click on the named row, then the pass into the run's game.
    void watchTheNamedRow() {
        const int32_t y = 370 - 25 * namedRow - 5;
        frame(16, {{WindowEvent::MouseMove, 0, 0, 300, y},
                   {WindowEvent::MouseButtonDown, 0, 0, 300, y},
                   {WindowEvent::MouseButtonUp, 0, 0, 300, y}});
        frame(33);
        ASSERT_EQ(app().scenes().state(), SceneGame);
    }
    bool inHubTable() const {
        return app().scenes().state() == SceneHighscore && theHighscoreScene->state() == HubTable;
    }
    int32_t namedRow = -1;
    int32_t recordedScore = 0;
};

TEST_F(WatchRunTest, AChosenRowsRunPlaysUnderItsNameAndAKeyBringsTheTableBack) {
    EXPECT_TRUE(app().services().controls.hasRun(namedRow));
    EXPECT_FALSE(app().services().controls.hasRun(namedRow == 0 ? 1 : 0)); // a default row
    watchTheNamedRow();
    EXPECT_TRUE(app().attract().watching());
    EXPECT_TRUE(theGameScene->demoSignShown());
    EXPECT_EQ(theGameScene->demoName(), "ZOE");
    EXPECT_FALSE(app().services().sound.switchedOn());
    frame(33, {{WindowEvent::KeyDown, 'Q'}});
    EXPECT_FALSE(app().attract().playing());
    EXPECT_TRUE(inHubTable());
    EXPECT_EQ(theGameScene->demoName(), "");
    EXPECT_TRUE(app().services().sound.switchedOn());
}

TEST_F(WatchRunTest, ARunPlaysItsGameToTheSameScoreAndBringsTheTableBackAsItWas) {
    ASSERT_GT(recordedScore, 0);
    const auto table = app().highscores().rawBytes();
    watchTheNamedRow();
    int32_t score = -1;
    for (int i = 0; i < 20000 && app().attract().playing(); ++i) {
        frame(33);
        if (app().scenes().state() == SceneGame) score = theGameScene->score();
    }
    EXPECT_EQ(score, recordedScore);
    EXPECT_FALSE(app().attract().playing());
    EXPECT_TRUE(inHubTable());
    EXPECT_EQ(app().highscores().rawBytes(), table);
}

TEST_F(WatchRunTest, ADamagedRunIsRefusedWithALineAndTheTableStays) {
    // A file cut short stands where the best row's run is.
    std::filesystem::resize_file(runFile(), 10);
    const int32_t y = 370 - 25 * namedRow - 5;
    frame(16, {{WindowEvent::MouseButtonDown, 0, 0, 300, y}, {WindowEvent::MouseButtonUp, 0, 0, 300, y}});
    frame(33);
    EXPECT_FALSE(app().attract().playing());
    EXPECT_TRUE(inHubTable());
}

} // namespace
} // namespace kax
