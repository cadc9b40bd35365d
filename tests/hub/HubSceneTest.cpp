// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The hub as the frame loop drives it: its states and their frames, the buttons' looks and clicks,
// naming a new row, the table, and the rules view with keys, buttons and the dragged thumb.

#include "hub/HighscoreScene.h"
#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace kax {
namespace {

using test::menuFrameColour;
using test::menuFramePosition;

// Forty numbered lines: two pages and four lines.
std::string fortyLines() {
    std::string text;
    for (int n = 0; n < 40; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
}

class HubSceneTest : public ::testing::Test {
protected:
    explicit HubSceneTest(const std::string& rules = fortyLines()) : env(test::sceneArchiveFiles(rules)) {}

    void SetUp() override {
        ASSERT_TRUE(env.screen.ok);
        scene.enter(SceneHighscore);
    }

    // The colour of a frame's top left pixel: which frame lies on top there.
    uint32_t frameColour(uint32_t frame) const { return env.picturePixelOf(menuFrameColour(frame)); }
    uint32_t shownAt(uint32_t frame) const {
        const Point at = menuFramePosition(frame);
        return env.backPixel(at.x + 1, at.y + 1);
    }
    void pointTo(int32_t x, int32_t y) {
        env.mouse.pointerX = x;
        env.mouse.pointerY = y;
        scene.onMouseMove(x, y);
    }
    // A click in the middle of a button frame's rectangle.
    void click(uint32_t frame) {
        const Point at = menuFramePosition(frame);
        scene.onMouseButton(0, true, at.x + 8, at.y + 4);
        scene.onMouseButton(0, false, at.x + 8, at.y + 4);
    }
    void type(std::initializer_list<uint8_t> keys) {
        for (uint8_t vk : keys) {
            scene.onKey(vk, true);
            scene.onKey(vk, false);
        }
    }

    test::SceneServices env;
    HighscoreScene scene{env.services};
};

TEST_F(HubSceneTest, EachStateDrawsItsBackgroundFramesInOrder) {
    struct Expect {
        HubState state;
        uint32_t topFrame; // drawn last of the backgrounds
        uint32_t absent;   // a frame of another state
    };
    for (auto [state, top, absent] :
         {Expect{HubStart, 20, 17}, Expect{HubNaming, 16, 19}, Expect{HubTable, 17, 18},
          Expect{HubRules, 19, 17}, Expect{HubScoreNotPlaced, 18, 19}}) {
        env.screen.display.back->fill({0, 0, 640, 480}, 0);
        scene.setState(state, 0);
        scene.update(16);
        EXPECT_EQ(env.backPixel(1, 1), frameColour(21)) << state; // the backdrop is always first
        EXPECT_EQ(shownAt(top), frameColour(top)) << state;
        EXPECT_NE(shownAt(absent), frameColour(absent)) << state;
    }
}

TEST_F(HubSceneTest, ButtonsShowNormalHoverAndPressedFrames) {
    const Point quit = menuFramePosition(9);
    pointTo(0, 0);
    scene.update(16);
    EXPECT_EQ(shownAt(9), frameColour(9));
    pointTo(quit.x + 15, quit.y + 7); // the last pixel inside
    scene.update(16);
    EXPECT_EQ(shownAt(9), frameColour(8));
    pointTo(quit.x + 16, quit.y + 7); // the right edge is outside
    scene.update(16);
    EXPECT_EQ(shownAt(9), frameColour(9));
    scene.onMouseButton(0, true, quit.x, quit.y);
    pointTo(0, 0); // held down and moved away: still pressed
    scene.update(16);
    EXPECT_EQ(shownAt(9), frameColour(8));
    EXPECT_EQ(scene.pressedButton(), 0);
    scene.onMouseButton(0, false, 0, 0); // released outside: no click
    EXPECT_TRUE(env.switcher.requests.empty());
    EXPECT_EQ(scene.pressedButton(), -1);
}

TEST_F(HubSceneTest, InTheirOwnStateTheTableAndRulesButtonsStayLitAndDoNothing) {
    scene.setState(HubTable, 0);
    scene.update(16);
    EXPECT_EQ(shownAt(1), frameColour(0));
    click(1);
    EXPECT_EQ(scene.state(), HubTable);
    click(7);
    EXPECT_EQ(scene.state(), HubRules);
    scene.update(16);
    EXPECT_EQ(shownAt(7), frameColour(6));
    click(7);
    EXPECT_EQ(scene.state(), HubRules);
}

TEST_F(HubSceneTest, ButtonActions) {
    click(1);
    EXPECT_EQ(scene.state(), HubTable);
    click(9);
    click(15);
    EXPECT_EQ(env.switcher.requests, (std::vector<SceneState>{SceneOutro, SceneGame}));
    scene.onMouseButton(1, true, menuFramePosition(9).x, menuFramePosition(9).y); // right button: nothing
    scene.onMouseButton(1, false, menuFramePosition(9).x, menuFramePosition(9).y);
    EXPECT_EQ(env.switcher.requests.size(), 2u);
}

TEST_F(HubSceneTest, TheOptionsButtonOpensTheBoardWhoseChangesApplyAtOnceAndAreStoredOnClosing) {
    click(23);
    ASSERT_EQ(scene.state(), HubOptions);
    scene.update(16);
    EXPECT_EQ(shownAt(24), frameColour(24)); // the board
    EXPECT_EQ(shownAt(22), frameColour(22)); // its button stays lit
    type({VkDown, VkDown, VkRight, VkDown, VkRight});
    EXPECT_FALSE(env.controls.fullScreenOn); // at once
    EXPECT_EQ(env.store.state(), SettingsStore::FileState::Missing);
    type({VkEscape});
    EXPECT_EQ(scene.state(), HubStart);
    const Settings stored = loadSettings(env.store);
    EXPECT_EQ(stored.fullScreen, 0u);
    EXPECT_EQ(stored.language, "en");
    EXPECT_EQ(currentLanguage(), LanguageGerman); // from the next start on

    // The gamepad: the d-pad and A change, B closes; another button closes and stores as well.
    click(23);
    EXPECT_TRUE(scene.onPadButton(PadButtonDown, true));
    EXPECT_TRUE(scene.onPadButton(PadButtonA, true)); // music off
    EXPECT_FALSE(env.sound.musicEnabled());
    click(7);
    EXPECT_EQ(scene.state(), HubRules);
    EXPECT_EQ(loadSettings(env.store).sound.musicEnabled, 0u);
    click(23);
    EXPECT_TRUE(scene.onPadButton(PadButtonB, true));
    EXPECT_EQ(scene.state(), HubStart);
    EXPECT_FALSE(scene.onPadButton(PadButtonA, true)); // at the start A clicks where the pointer is
}

// Alt+Enter while the board is open: it shows the run's mode and stores it on closing.
TEST_F(HubSceneTest, TheOptionsBoardFollowsAltEnter) {
    click(23);
    type({VkDown, VkDown, VkRight});  // "Fenster"
    env.controls.fullScreenOn = true; // Alt+Enter
    scene.update(16);
    EXPECT_EQ(scene.optionsBoard().valueText(OptionRowScreen), "Vollbild");
    type({VkEscape});
    EXPECT_EQ(loadSettings(env.store).fullScreen, 1u);
}

TEST_F(HubSceneTest, ARowWithARunIsMarkedAndWatchedByPointerKeysOrPad) {
    env.controls.runs[3] = env.controls.runs[7] = true;
    scene.setState(HubTable, 0);
    scene.update(16);
    const uint32_t gold = env.pixelOf({253, 253, 0, 255});
    const int32_t middle3 = 370 - 25 * 3 - 6; // the mark sits before the place, at the row's middle
    EXPECT_EQ(env.backPixel(153, middle3), gold);
    EXPECT_NE(env.backPixel(153, 370 - 25 * 2 - 6), gold);

    // The pointer chooses only rows with runs, and a click on one watches it.
    pointTo(300, 370 - 25 * 3 - 5);
    EXPECT_EQ(scene.chosenRow(), 3);
    pointTo(300, 370 - 25 * 2 - 5);
    EXPECT_EQ(scene.chosenRow(), 3);
    scene.onMouseButton(0, true, 300, 370 - 25 * 2 - 5);
    EXPECT_TRUE(env.controls.watched.empty());
    scene.onMouseButton(0, true, 300, 370 - 25 * 7);
    EXPECT_EQ(env.controls.watched, std::vector<int32_t>{7});

    // Keys: up from the bottom to the better rows, Enter watches; Escape still leaves.
    scene.setState(HubTable, 0);
    type({VkUp});
    EXPECT_EQ(scene.chosenRow(), 3);
    type({VkUp, VkUp});
    EXPECT_EQ(scene.chosenRow(), 7);
    type({VkDown, VkReturn});
    EXPECT_EQ(env.controls.watched, (std::vector<int32_t>{7, 3}));

    // The d-pad and A alike; without a chosen row A stays a click.
    scene.setState(HubTable, 0);
    EXPECT_FALSE(scene.onPadButton(PadButtonA, true));
    EXPECT_TRUE(scene.onPadButton(PadButtonDown, true));
    EXPECT_EQ(scene.chosenRow(), 7);
    EXPECT_TRUE(scene.onPadButton(PadButtonA, true));
    EXPECT_EQ(env.controls.watched, (std::vector<int32_t>{7, 3, 7}));
    type({VkEscape});
    EXPECT_EQ(scene.state(), HubStart);
}

TEST_F(HubSceneTest, WithoutRunsTheTableKeepsItsKeysAndThePadItsPointer) {
    scene.setState(HubTable, 0);
    EXPECT_FALSE(scene.onPadButton(PadButtonUp, true));
    type({VkUp});
    EXPECT_EQ(scene.chosenRow(), -1);
    type({VkReturn});
    EXPECT_EQ(scene.state(), HubStart);
    EXPECT_TRUE(env.controls.watched.empty());
}

TEST_F(HubSceneTest, TheSoundButtonShowsAndFlipsTheSwitchOnlyWithSound) {
    struct Look {
        bool available, on, hover;
        uint32_t frame;
    };
    const Point sound = menuFramePosition(13);
    for (auto [available, on, hover, frame] :
         {Look{false, true, false, 13}, Look{false, true, true, 13}, Look{false, false, true, 13},
          Look{true, true, false, 13}, Look{true, true, true, 12}, Look{true, false, false, 11},
          Look{true, false, true, 10}}) {
        env.setSoundAvailable(available);
        env.sound.setSwitchedOn(on);
        pointTo(hover ? sound.x + 1 : 0, hover ? sound.y + 1 : 0);
        scene.update(16);
        EXPECT_EQ(shownAt(13), frameColour(frame)) << available << on << hover;
    }
    env.setSoundAvailable(false);
    click(13);
    EXPECT_FALSE(env.sound.switchedOn());
    env.setSoundAvailable(true);
    click(13);
    EXPECT_TRUE(env.sound.switchedOn());
    click(13);
    EXPECT_FALSE(env.sound.switchedOn());
}

TEST_F(HubSceneTest, EscapeAtTheStartQuitsThroughTheClosingPicture) {
    scene.onKey(VkEscape, false); // releases do nothing
    EXPECT_TRUE(env.switcher.requests.empty());
    type({VkReturn, 'A', VkEscape});
    EXPECT_EQ(env.switcher.requests, std::vector<SceneState>{SceneOutro});
}

TEST_F(HubSceneTest, EnterOrEscapeLeaveTheTableAndTheRules) {
    for (uint8_t vk : {VkReturn, VkEscape}) {
        for (HubState state : {HubTable, HubRules}) {
            scene.setState(state, 0);
            type({vk});
            EXPECT_EQ(scene.state(), HubStart);
        }
    }
    scene.setState(HubScoreNotPlaced, 7);
    type({VkReturn, VkEscape});
    EXPECT_EQ(scene.state(), HubScoreNotPlaced); // left only by the buttons
    EXPECT_TRUE(env.switcher.requests.empty());
}

TEST_F(HubSceneTest, AConfirmedNameIsSealedAndStoredAtOnce) {
    const int row = env.table.insertScore(1000);
    ASSERT_EQ(row, 9);
    scene.setState(HubNaming, row);
    type({'K', 'A', 'X', VkReturn});
    EXPECT_EQ(scene.state(), HubStart);
    env.tableStore.wait();
    EXPECT_EQ(env.table.entry(row).name(), "KAX");
    EXPECT_EQ(env.table.bestVerifiedScore(), 1000u);
    const auto table = env.table.rawBytes();
    EXPECT_EQ(loadSettings(env.store).highscoreRows, std::vector<uint8_t>(table.begin(), table.end()));
    EXPECT_EQ(env.settings.highscoreRows, std::vector<uint8_t>(table.begin(), table.end()));
}

TEST_F(HubSceneTest, NamingARowOutsideTheTableShowsTheStart) {
    for (int32_t row : {-1, 10}) {
        scene.setState(HubNaming, row);
        EXPECT_EQ(scene.state(), HubStart) << row;
    }
}

TEST_F(HubSceneTest, EscapeConfirmsTheNameLikeEnter) {
    const int row = env.table.insertScore(1000);
    scene.setState(HubNaming, row);
    type({'Q', VkEscape});
    env.tableStore.wait();
    EXPECT_EQ(env.table.bestVerifiedScore(), 1000u);
    EXPECT_EQ(loadSettings(env.store).highscoreRows.size(), SettingsHighscoreBytes);
}

TEST_F(HubSceneTest, AButtonLeavesNamingWithoutSealingOrStoring) {
    const uint32_t bestBefore = env.table.bestVerifiedScore();
    const int row = env.table.insertScore(1000);
    scene.setState(HubNaming, row);
    type({'A', 'B'});
    click(1);
    EXPECT_EQ(scene.state(), HubTable);
    EXPECT_EQ(env.table.entry(row).name(), "AB");
    EXPECT_NE(HighscoreTable::entryChecksum(env.table.entry(row)), env.table.entry(row).checksum());
    EXPECT_EQ(env.table.bestVerifiedScore(), bestBefore);
    EXPECT_TRUE(loadSettings(env.store).highscoreRows.empty());
    type({'C', VkReturn}); // the table state does not edit names
    EXPECT_EQ(env.table.entry(row).name(), "AB");
}

// The fixture font's glyphs are 4 x 6 blocks on the baseline, so a text at pen x and baseline y
// covers (x, y - 6) to (x + 4, y).
TEST_F(HubSceneTest, TheTableShowsTheBestRowAtTheTop) {
    env.table.entry(0).setName("LOW");
    scene.setState(HubTable, 0);
    scene.update(16);
    const uint32_t tableFont = env.picturePixelOf(test::fontColour(1));
    EXPECT_EQ(env.backPixel(170, 365), tableFont); // "10." of the lowest row, baseline 370
    EXPECT_EQ(env.backPixel(220, 365), tableFont); // its name
    EXPECT_EQ(env.backPixel(440, 365), tableFont); // its score
    EXPECT_EQ(env.backPixel(170, 140), tableFont); // "1." of the best row, baseline 145
    EXPECT_NE(env.backPixel(170, 370), tableFont); // nothing below the baseline
}

TEST_F(HubSceneTest, TheRowBeingNamedIsRaisedUnderItsPromptWithACaretAndPushesTheBetterRowsUp) {
    const int row = env.table.insertScore(60); // above the lowest default (50): row 0
    ASSERT_EQ(row, 0);
    scene.setState(HubNaming, row);
    type({'A'});
    scene.update(499);
    const uint32_t namingFont = env.picturePixelOf(test::fontColour(2));
    const uint32_t tableFont = env.picturePixelOf(test::fontColour(1));
    const uint32_t rulesFont = env.picturePixelOf(test::fontColour(3));
    const uint32_t caret = env.pixelOf({253, 253, 0, 255});
    EXPECT_EQ(env.backPixel(220, 360), namingFont);    // "A" at baseline 365
    EXPECT_EQ(env.backPixel(225, 360), namingFont);    // "." drawn as a glyph in the empty places
    EXPECT_EQ(env.backPixel(221, 344), rulesFont);     // the prompt over the name, baseline 347
    EXPECT_EQ(env.backPixel(170, 323 - 3), tableFont); // the next row: baseline 345 - 22
    EXPECT_NE(env.backPixel(224, 362), caret);         // hidden for the first 500 ms
    scene.update(1);
    // Two pixels wide across the pen's place before the next letter, as tall as a capital.
    for (int32_t y : {359, 364}) {
        EXPECT_EQ(env.backPixel(224, y), caret) << y;
        EXPECT_EQ(env.backPixel(225, y), caret) << y;
    }
    EXPECT_EQ(env.backPixel(223, 362), namingFont);
    EXPECT_EQ(env.backPixel(226, 362), namingFont);
    EXPECT_NE(env.backPixel(224, 358), caret);
    EXPECT_NE(env.backPixel(224, 365), caret);
}

TEST_F(HubSceneTest, RulesScrollByKeysButtonsAndTheDraggedThumb) {
    click(7);
    ASSERT_EQ(scene.state(), HubRules);
    EXPECT_EQ(scene.rulesLines().size(), 40u);
    type({VkNext});
    EXPECT_EQ(scene.rulesScroll().top(), 18u);
    type({VkNext});
    EXPECT_EQ(scene.rulesScroll().top(), 22u);
    type({VkUp, VkUp, VkHome, VkDown});
    EXPECT_EQ(scene.rulesScroll().top(), 1u);
    click(3); // one line down
    EXPECT_EQ(scene.rulesScroll().top(), 2u);
    click(5); // one line up
    click(5);
    click(5);
    EXPECT_EQ(scene.rulesScroll().top(), 0u);
    scene.onMouseWheel(-2); // towards the player: down, three lines a notch
    EXPECT_EQ(scene.rulesScroll().top(), 6u);
    scene.onMouseWheel(-8); // no further than the last page
    EXPECT_EQ(scene.rulesScroll().top(), 22u);
    scene.onMouseWheel(1);
    EXPECT_EQ(scene.rulesScroll().top(), 19u);
    scene.onMouseWheel(10);
    EXPECT_EQ(scene.rulesScroll().top(), 0u);

    scene.onMouseButton(0, true, 605, 120); // the thumb
    pointTo(605, 381);
    EXPECT_EQ(scene.rulesScroll().top(), 22u);
    scene.update(16);
    EXPECT_EQ(env.backPixel(605, 380), env.pixelOf({255, 255, 0, 255})); // lit while dragged
    scene.onMouseButton(0, false, 605, 381);
    pointTo(605, 119);
    EXPECT_EQ(scene.rulesScroll().top(), 22u); // released: no longer follows
    scene.update(16);
    EXPECT_EQ(env.backPixel(605, 380), env.pixelOf({255, 102, 0, 255}));

    type({VkEscape});
    click(7);
    EXPECT_EQ(scene.rulesScroll().top(), 0u); // shown again from the start
}

TEST_F(HubSceneTest, TheRulesViewDrawsTheLinesThatFitAndTheBar) {
    click(7);
    scene.update(16);
    const uint32_t rulesFont = env.picturePixelOf(test::fontColour(3));
    EXPECT_EQ(env.backPixel(60, 105), rulesFont);               // line 0, baseline 110
    EXPECT_EQ(env.backPixel(60, 110 + 18 * 15 - 1), rulesFont); // line 18, baseline 380: 19 fit
    EXPECT_NE(env.backPixel(60, 110 + 19 * 15 - 1), rulesFont); // none at baseline 395
    EXPECT_EQ(env.backPixel(600, 300), env.pixelOf({255, 102, 0, 255}));
    EXPECT_EQ(env.backPixel(610, 300), env.pixelOf({255, 102, 0, 255}));
}

class HubWithoutRules : public HubSceneTest {
protected:
    HubWithoutRules() : HubSceneTest("") {}
};

TEST_F(HubWithoutRules, ShowAnEmptyPageWithTheThumbAtTheTop) {
    click(7);
    type({VkNext, VkEnd});
    scene.update(16);
    EXPECT_TRUE(scene.rulesLines().empty());
    EXPECT_EQ(scene.rulesScroll().thumbRect(), (Rect{600, 119, 611, 128}));
}

} // namespace
} // namespace kax
