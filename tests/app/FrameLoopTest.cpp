// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Scene switching and input routing, replayed with an injected clock and injected window events.

#include "app/Application.h"
#include "game/GameScene.h"
#include "hub/HighscoreScene.h"
#include "intro/IntroScene.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/AppFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kax {
namespace {

using FrameLoopTest = AppFixture;

TEST_F(FrameLoopTest, StartsInTheIntroAndAKeyEndsItAtTheNextFrame) {
    EXPECT_EQ(app().scenes().state(), SceneIntro);
    frame(16);
    EXPECT_EQ(theIntroScene->shownMs(), 16u);
    frame(16, {key('A')});
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
    EXPECT_TRUE(theHighscoreScene->entered());
    EXPECT_EQ(theHighscoreScene->state(), HubStart);
    frame(16, {key('A', false)}); // the release reaches the hub, nothing else happens
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
}

TEST_F(FrameLoopTest, AClickEndsTheOpeningPictureAtTheNextFrame) {
    frame(16, {{WindowEvent::MouseButtonDown, 0, 1, 300, 300}});
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
    EXPECT_EQ(theHighscoreScene->state(), HubStart);
}

// The whole flow as a player goes through it: the opening picture, a game, naming the new row, the
// rules, the sound switch, quitting through the closing picture. The name is in the settings file
// before the program ends.
TEST_F(FrameLoopTest, APlayersRoundEndsWithTheNamedRowInTheSettingsFile) {
    frame(16, {key(VkSpace), key(VkSpace, false)});
    ASSERT_EQ(app().scenes().state(), SceneHighscore);
    clickMenuFrame(15); // new game
    ASSERT_EQ(app().scenes().state(), SceneGame);
    theGameScene->setScore(1000);
    frame(GameScene::GameMs);
    ASSERT_EQ(theHighscoreScene->state(), HubNaming);
    frame(16, {key('K'), key('K', false), key('A'), key('A', false), key('X'), key('X', false)});
    frame(16, {key(VkReturn), key(VkReturn, false)});
    EXPECT_EQ(theHighscoreScene->state(), HubStart);

    app().tableStore().wait(); // the store runs beside the frames
    const Settings stored = loadSettings(SettingsStore(dir.path() + "/settings.reg"));
    HighscoreTable table;
    ASSERT_TRUE(table.setRawBytes(stored.highscoreRows));
    EXPECT_EQ(table.entry(9).name(), "KAX");
    EXPECT_EQ(table.bestVerifiedScore(), 1000u);

    clickMenuFrame(7); // the rules
    EXPECT_EQ(theHighscoreScene->state(), HubRules);
    frame(16, {key(VkEscape), key(VkEscape, false)});
    EXPECT_EQ(theHighscoreScene->state(), HubStart);
    clickMenuFrame(9); // quit: the closing picture
    EXPECT_EQ(app().scenes().state(), SceneOutro);
    frame(16, {key('A')});
    EXPECT_EQ(app().scenes().state(), SceneNone);
    frame(16);
    EXPECT_FALSE(app().running());
}

TEST_F(FrameLoopTest, AltEnterSwitchesBetweenWindowAndFullScreenAndTheSceneGoesOn) {
    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(1000);
    frame(GameScene::GameMs);
    ASSERT_EQ(theHighscoreScene->state(), HubNaming);
    const bool wasFullScreen = app().window().fullScreen();
    frame(16, {key(VkMenu), key(VkReturn), key(VkReturn, false), key(VkMenu, false)});
    EXPECT_NE(app().window().fullScreen(), wasFullScreen);
    EXPECT_EQ(app().display().fullScreen, app().window().fullScreen());
    EXPECT_EQ(theHighscoreScene->state(), HubNaming) << "the Enter confirmed the name";
    frame(16, {key(VkMenu), key(VkReturn), key(VkReturn, false), key(VkMenu, false)});
    EXPECT_EQ(app().window().fullScreen(), wasFullScreen);
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
    ASSERT_NE(app().display().back, nullptr);
    frame(16, {key(VkReturn), key(VkReturn, false)}); // Enter alone still reaches the hub
    EXPECT_EQ(theHighscoreScene->state(), HubStart);
}

// After a change of the display mode the pointer's place is stale until the player moves it: the
// window's report of a resting pointer (the full-screen window appearing under it) or the program
// putting it back places it at the edge, yet the view does not scroll until a motion of the player's.
TEST_F(FrameLoopTest, EdgeScrollingWaitsForThePlayersMotionAfterAModeSwitch) {
    app().scenes().switchScene(SceneGame);
    frame(16, {{WindowEvent::MouseMove, 0, 0, 0, 240}});
    const float before = theGameScene->scroll();
    frame(16);
    EXPECT_LT(theGameScene->scroll(), before) << "the left edge scrolls";
    frame(16, {key(VkMenu), key(VkReturn), key(VkReturn, false), key(VkMenu, false)});
    const float switched = theGameScene->scroll();
    frame(16);
    frame(16, {{WindowEvent::PointerPlaced, 0, 0, 50, 34}});
    frame(16, {{WindowEvent::PointerLeft}, {WindowEvent::PointerPlaced, 0, 0, 0, 240}});
    frame(16);
    EXPECT_EQ(theGameScene->scroll(), switched);
    EXPECT_EQ(app().mouse().pointerX, 0) << "the placed pointer is drawn where it is";
    frame(16, {{WindowEvent::MouseMove, 0, 0, 0, 240}});
    frame(16);
    EXPECT_LT(theGameScene->scroll(), switched) << "a reported pointer scrolls again";
}

// A switch of the window's mode moves the window under a resting pointer, and the program puts the
// pointer back: the pointer's new places are no choice of the player's, so the options board keeps
// the row the keys chose until the pointer really moves.
TEST_F(FrameLoopTest, APointerPlacedByTheWindowChoosesNoRow) {
    frame(16, {key(VkSpace), key(VkSpace, false)});
    clickMenuFrame(23); // the options
    ASSERT_EQ(theHighscoreScene->state(), HubOptions);
    const int32_t x = 300, overSound = OptionsBoard::rowBaseline(OptionRowSound) - 3;
    frame(16, {{WindowEvent::MouseMove, 0, 0, x, overSound}, key(VkDown), key(VkDown, false)});
    ASSERT_EQ(theHighscoreScene->optionsBoard().selected(), OptionRowMusic);
    frame(16, {{WindowEvent::PointerPlaced, 0, 0, x / 2, OptionsBoard::rowBaseline(OptionRowBack)},
               {WindowEvent::PointerPlaced, 0, 0, x, overSound}});
    EXPECT_EQ(theHighscoreScene->optionsBoard().selected(), OptionRowMusic);
    EXPECT_EQ(app().mouse().pointerX, x); // yet the pointer is where it was placed
    frame(16, {{WindowEvent::MouseMove, 0, 0, x + 1, overSound}});
    EXPECT_EQ(theHighscoreScene->optionsBoard().selected(), OptionRowSound);
}

// A pointer that left the window over its left edge rests outside it: the view stays still until
// the pointer comes back.
TEST_F(FrameLoopTest, APointerOutsideTheWindowDoesNotScroll) {
    app().scenes().switchScene(SceneGame);
    frame(16, {{WindowEvent::MouseMove, 0, 0, 0, 240}, {WindowEvent::PointerLeft}});
    const float left = theGameScene->scroll();
    frame(16);
    frame(16);
    EXPECT_EQ(theGameScene->scroll(), left);
    frame(16, {{WindowEvent::MouseMove, 0, 0, 0, 240}});
    frame(16);
    EXPECT_LT(theGameScene->scroll(), left) << "the pointer back at the edge scrolls";
}

TEST_F(FrameLoopTest, TheIntroEndsByItselfAfterItsTime) {
    frame(IntroPictures[0].seconds * 1000 - 1);
    EXPECT_EQ(app().scenes().state(), SceneIntro);
    frame(1);
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
}

TEST_F(FrameLoopTest, F2StartsANewGameFromEveryScene) {
    for (SceneState from : {SceneIntro, SceneHighscore, SceneGame, SceneOutro}) {
        app().scenes().switchScene(from);
        theGameScene->setTimeLeft(1234);
        frame(10, {key(VkF2), key(VkF2, false)});
        EXPECT_EQ(app().scenes().state(), SceneGame) << from;
        EXPECT_EQ(theGameScene->timeLeft(), GameScene::GameMs - 10) << "a new game began, from " << from;
    }
}

TEST_F(FrameLoopTest, TheEndOfTheTimeOpensTheHubWithTheScore) {
    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(7);
    frame(89999);
    EXPECT_EQ(app().scenes().state(), SceneGame);
    frame(1);
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
    EXPECT_EQ(theHighscoreScene->state(), HubScoreNotPlaced);
    EXPECT_EQ(theHighscoreScene->stateParameter(), 7);
}

TEST_F(FrameLoopTest, EscapeLeavesAGameWithoutEnteringItsScore) {
    app().scenes().switchScene(SceneGame);
    frame(16);
    theGameScene->setScore(1000);
    const auto before = app().highscores().rawBytes();
    const std::vector<uint8_t> table(before.begin(), before.end());
    frame(16, {key(VkEscape), key(VkEscape, false)});
    EXPECT_EQ(app().scenes().state(), SceneHighscore);
    EXPECT_EQ(theHighscoreScene->state(), HubStart);
    const auto after = app().highscores().rawBytes();
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), table);
}

TEST_F(FrameLoopTest, APlacedScoreOpensTheNameEditorOnItsRow) {
    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(1000);
    frame(90000);
    EXPECT_EQ(theHighscoreScene->state(), HubNaming);
    EXPECT_EQ(theHighscoreScene->stateParameter(), 9); // above every default score: the top row
}

TEST_F(FrameLoopTest, ThePointerFrameFollowsTheSceneAndTheWeapon) {
    const Surface& back = *app().display().back;
    auto colourAtPointer = [&] { return test::pixelAt(back, 101, 201); };
    frame(1, {{WindowEvent::MouseMove, 0, 0, 100, 200}});
    const uint32_t intro = colourAtPointer(); // the splash picture has no pointer
    app().scenes().switchScene(SceneHighscore);
    frame(1);
    const uint32_t arrow = colourAtPointer();
    app().scenes().switchScene(SceneGame);
    frame(1);
    const uint32_t crosshair = colourAtPointer();
    theGameScene->setAreaWeapon(true);
    frame(1);
    const uint32_t areaShot = colourAtPointer();
    EXPECT_NE(intro, arrow);
    EXPECT_NE(arrow, crosshair);
    EXPECT_NE(crosshair, areaShot);
    EXPECT_NE(areaShot, intro);
}

TEST_F(FrameLoopTest, TimeInTheBackgroundIsNoFrame) {
    frame(10);
    frame(0, {{WindowEvent::FocusLost}});
    EXPECT_FALSE(app().active());
    frame(5000); // inactive: waits for a message, draws nothing
    EXPECT_EQ(theIntroScene->shownMs(), 10u);
    app().eventPump().inject({WindowEvent::FocusGained});
    clock.advance(3000);
    app().runOnce();
    EXPECT_TRUE(app().active());
    EXPECT_EQ(theIntroScene->shownMs(), 10u); // the first frame after the focus came back got 0 ms
}

TEST_F(FrameLoopTest, StaleCloseRequestsAreDroppedOnTheFirstPass) {
    frame(1, {{WindowEvent::CloseRequest}});
    EXPECT_TRUE(app().running());
    frame(1, {{WindowEvent::CloseRequest}});
    EXPECT_FALSE(app().running());
}

TEST_F(FrameLoopTest, TheClosingSequenceEndsTheProgram) {
    app().scenes().switchScene(SceneOutro);
    EXPECT_TRUE(theIntroScene->closingSequence());
    frame(10, {key(VkEscape)});
    EXPECT_EQ(app().scenes().state(), SceneNone);
    EXPECT_TRUE(app().running());
    frame(10); // the posted quit arrives
    EXPECT_FALSE(app().running());
}

TEST_F(FrameLoopTest, KeysAndPointerReachTheHooksStateAfterTheCallback) {
    frame(1, {key(VkLeft), key(VkLeft), {WindowEvent::MouseMove, 0, 0, 100, 200}});
    EXPECT_TRUE(app().keyboard().isKeyDown(VkLeft));
    EXPECT_EQ(app().mouse().pointerX, 100);
    EXPECT_EQ(app().mouse().pointerY, 200);
    frame(1, {key(VkLeft, false)});
    EXPECT_FALSE(app().keyboard().isKeyDown(VkLeft));
}

TEST_F(FrameLoopTest, ShutdownStoresWhatTheFileLacksAndWhatTheGameChanged) {
    // Another process stores its settings while the game runs: the game keeps them.
    SettingsStore other(dir.path() + "/settings.reg");
    other.write(SettingsStore::text("Sound", "3 0 0 0 11025 0 7"));
    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(1000);
    frame(GameScene::GameMs); // a placed score changes the table
    const auto table = app().highscores().rawBytes();
    app().shutdown();
    destroyProcessObjects();

    const Settings stored = loadSettings(other);
    EXPECT_EQ(stored.sound, (SoundSettings{0, 0, 0, 11025, 0, 7}));
    EXPECT_EQ(stored.colourDepth, 16u); // missing before: the game's value
    EXPECT_EQ(stored.highscoreRows, std::vector<uint8_t>(table.begin(), table.end()));
}

// Another game on the same settings file stores a row of its own while this one runs: both rows
// end in the file, whether this game's row went in when it was named or at the end.
TEST_F(FrameLoopTest, ARowAnotherGameStoredMeanwhileIsKept) {
    SettingsStore other(dir.path() + "/settings.reg");
    HighscoreTable theirs;
    const int place = theirs.insertScore(2000);
    theirs.entry(place).setName("Lisa");
    theirs.confirmEntry(place);
    Settings theirSettings = loadSettings(other);
    TableStore theirStore(other, theirSettings);
    ASSERT_TRUE(theirStore.storeNow(theirs));

    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(1000);
    frame(GameScene::GameMs);
    ASSERT_EQ(theHighscoreScene->state(), HubNaming);
    frame(16, {key('K'), key('K', false), key(VkReturn), key(VkReturn, false)});
    app().shutdown();
    destroyProcessObjects();

    HighscoreTable stored;
    ASSERT_TRUE(stored.setRawBytes(loadSettings(other).highscoreRows));
    EXPECT_EQ(stored.entry(9).name(), "Lisa");
    EXPECT_EQ(stored.entry(8).name(), "K");
    EXPECT_EQ(stored.entry(8).score(), 1000);
    EXPECT_EQ(stored.entry(7).score(), 500);
}

// The store after the name fails (a folder where the replacement file goes): the game says so and
// stores the row at the end.
TEST_F(FrameLoopTest, ANamedRowWhoseStoreFailedIsStoredAtTheEnd) {
    const std::string path = dir.path() + "/settings.reg";
    std::filesystem::create_directory(path + ".tmp");
    app().scenes().switchScene(SceneGame);
    theGameScene->setScore(1000);
    frame(GameScene::GameMs);
    testing::internal::CaptureStderr();
    frame(16, {key('K'), key('K', false), key(VkReturn), key(VkReturn, false)});
    app().tableStore().wait();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_TRUE(loadSettings(SettingsStore(path)).highscoreRows.empty());

    std::filesystem::remove(path + ".tmp");
    app().shutdown();
    destroyProcessObjects();
    HighscoreTable stored;
    ASSERT_TRUE(stored.setRawBytes(loadSettings(SettingsStore(path)).highscoreRows));
    EXPECT_EQ(stored.entry(9).name(), "K");
    EXPECT_EQ(stored.bestVerifiedScore(), 1000u);
}

TEST_F(FrameLoopTest, ShutdownLeavesATableAnotherGameStored) {
    SettingsStore other(dir.path() + "/settings.reg");
    std::vector<uint8_t> theirs(SettingsHighscoreBytes, 0x11);
    ASSERT_TRUE(writeTableValue(other, theirs));
    frame(16);
    app().shutdown(); // this game placed no score
    destroyProcessObjects();
    EXPECT_EQ(loadSettings(other).highscoreRows, theirs);
}

} // namespace
} // namespace kax
