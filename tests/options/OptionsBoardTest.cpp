// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options board driven as a player would: rows chosen and changed by keys, by the gamepad and
// by the pointer, game keys taken from the next key pressed, and the note on what waits for the
// next start.

#include "options/OptionsBoard.h"

#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"

#include <gtest/gtest.h>
#include <vector>

namespace kax {
namespace {

class OptionsBoardTest : public ::testing::Test {
protected:
    void SetUp() override { board.open(start, start, true); }
    BoardOutcome press(uint8_t vk) { return board.onKey(vk, false); }
    void press(std::initializer_list<uint8_t> keys) {
        for (uint8_t vk : keys) board.onKey(vk, false);
    }
    // Down from the first row to row.
    void choose(uint32_t row) {
        for (uint32_t i = 0; i < row; ++i) press(VkDown);
        ASSERT_EQ(board.selected(), row);
    }

    OptionValues start = optionValuesOf(Settings(), LanguageGerman, true);
    OptionsBoard board;
};

TEST_F(OptionsBoardTest, KeysAndTheGamepadChooseAndChangeTheSameWay) {
    struct Case {
        std::vector<uint8_t> keys;
        std::vector<uint8_t> pad;
        uint32_t selected;
        OptionValues values;
    };
    OptionValues noSound = start, windowed = start, english = start, gpu = start, red = start,
                 captions = start;
    red.crosshair = CrosshairRed; // from white two on, round
    captions.captions = true;
    noSound.sound = false;
    windowed.fullScreen = false;
    english.language = LanguageEnglish;
    gpu.renderer = OptionRendererGpu; // left from automatic goes round to the last way
    const Case cases[] = {
        {{VkReturn}, {PadButtonA}, OptionRowSound, noSound},
        {{VkDown, VkDown, VkRight},
         {PadButtonDown, PadButtonDown, PadButtonRight},
         OptionRowScreen,
         windowed},
        {{VkDown, VkDown, VkDown, VkLeft},
         {PadButtonDown, PadButtonDown, PadButtonDown, PadButtonLeft},
         OptionRowLanguage,
         english},
        {{VkUp, VkUp, VkUp, VkUp, VkUp, VkUp, VkUp, VkLeft},
         {PadButtonUp, PadButtonUp, PadButtonUp, PadButtonUp, PadButtonUp, PadButtonUp, PadButtonUp,
          PadButtonLeft},
         OptionRowRenderer,
         gpu},
        {{VkDown, VkDown, VkDown, VkDown, VkDown, VkRight, VkRight},
         {PadButtonDown, PadButtonDown, PadButtonDown, PadButtonDown, PadButtonDown, PadButtonRight,
          PadButtonRight},
         OptionRowCrosshair,
         red},
        {{VkDown, VkDown, VkDown, VkDown, VkDown, VkDown, VkSpace},
         {PadButtonDown, PadButtonDown, PadButtonDown, PadButtonDown, PadButtonDown, PadButtonDown,
          PadButtonA},
         OptionRowCaptions,
         captions},
        {{VkUp, VkLeft}, {PadButtonUp, PadButtonLeft}, OptionRowBack, start}, // the last row has no value
    };
    for (const Case& c : cases) {
        board.open(start, start, true);
        for (uint8_t vk : c.keys) board.onKey(vk, false);
        EXPECT_EQ(board.selected(), c.selected);
        EXPECT_EQ(board.values(), c.values);
        board.open(start, start, true);
        for (uint8_t button : c.pad) board.onPadButton(button);
        EXPECT_EQ(board.selected(), c.selected);
        EXPECT_EQ(board.values(), c.values);
    }
}

// The run's mode switched by Alt+Enter is shown and chosen; the mode it already had chooses nothing.
TEST_F(OptionsBoardTest, TheWindowRowFollowsTheRunsMode) {
    board.followWindowMode(true);
    EXPECT_EQ(board.chosen(), 0u);
    board.followWindowMode(false);
    EXPECT_FALSE(board.values().fullScreen);
    EXPECT_EQ(board.chosen(), uint32_t(OptionFieldScreen));
}

TEST_F(OptionsBoardTest, EscapeBAndTheLastRowClose) {
    EXPECT_EQ(press(VkEscape), BoardOutcome::Closed);
    EXPECT_EQ(board.onPadButton(PadButtonB), BoardOutcome::Closed);
    press(VkUp);
    EXPECT_EQ(press(VkReturn), BoardOutcome::Closed);
    EXPECT_EQ(board.onClick(OptionsBoard::RowLeft, OptionsBoard::rowBaseline(OptionRowBack)),
              BoardOutcome::Closed);
}

TEST_F(OptionsBoardTest, AGameKeyTakesTheNextKeyAndTradesPlacesWithAnotherThatHadIt) {
    choose(OptionRowKeyWeapon);
    EXPECT_EQ(press(VkReturn), BoardOutcome::None);
    EXPECT_TRUE(board.waitingForKey());
    EXPECT_EQ(board.onKey(VkReturn, true), BoardOutcome::None); // the Enter still held is no choice
    EXPECT_EQ(press(VkLeft), BoardOutcome::Changed);
    EXPECT_FALSE(board.waitingForKey());
    const std::array<uint8_t, GameKeyCount> traded = {VkLeft, VkSpace, VkRight};
    EXPECT_EQ(board.values().keys, traded);
}

TEST_F(OptionsBoardTest, TheGamesOwnKeysAreRefusedAndEscapeOrBGivesUp) {
    choose(OptionRowKeyLeft);
    for (uint8_t fixed : {uint8_t(VkPause), uint8_t('P'), uint8_t(VkF2), uint8_t(VkF12)}) {
        press(VkReturn);
        EXPECT_EQ(press(fixed), BoardOutcome::None);
        EXPECT_TRUE(board.keyRefused()) << int(fixed);
    }
    press(VkReturn);
    EXPECT_EQ(press(VkEscape), BoardOutcome::None); // gives up, the board stays
    press(VkReturn);
    EXPECT_EQ(board.onPadButton(PadButtonB), BoardOutcome::None);
    EXPECT_FALSE(board.waitingForKey());
    EXPECT_EQ(board.values().keys, start.keys);
}

TEST_F(OptionsBoardTest, ThePointerChoosesTheRowUnderItAndAClickChangesIt) {
    const int32_t x = 300;
    board.onPointer(x, OptionsBoard::rowBaseline(OptionRowMusic) - 3);
    EXPECT_EQ(board.selected(), OptionRowMusic);
    board.onPointer(x, 20); // off the rows: the choice stays
    EXPECT_EQ(board.selected(), OptionRowMusic);
    EXPECT_EQ(board.onClick(x, OptionsBoard::rowBaseline(OptionRowScreen)), BoardOutcome::Changed);
    EXPECT_EQ(board.selected(), OptionRowScreen);
    EXPECT_FALSE(board.values().fullScreen);
    EXPECT_EQ(board.onClick(OptionsBoard::RowRight, OptionsBoard::rowBaseline(OptionRowScreen)),
              BoardOutcome::None);
}

TEST_F(OptionsBoardTest, LanguageAndRendererWaitForTheNextStartSoundWithoutAnOutputToo) {
    press({VkDown, VkDown, VkDown, VkRight}); // English
    EXPECT_TRUE(board.takesEffectAtNextStart());
    press(VkRight); // German again, as the run speaks
    EXPECT_FALSE(board.takesEffectAtNextStart());
    press({VkDown, VkRight});
    EXPECT_TRUE(board.takesEffectAtNextStart());

    board.open(start, start, false); // the run found no sound output: sound stays on for later
    EXPECT_FALSE(board.takesEffectAtNextStart());
    OptionValues silent = start;
    silent.sound = false;
    board.open(silent, silent, false);
    press(VkReturn); // sound on: only a new start opens the output
    EXPECT_TRUE(board.takesEffectAtNextStart());
}

TEST_F(OptionsBoardTest, RowsShowTheirValuesInTheRunsLanguage) {
    EXPECT_EQ(board.valueText(OptionRowSound), "an");
    EXPECT_EQ(board.valueText(OptionRowScreen), "Vollbild");
    EXPECT_EQ(board.valueText(OptionRowKeyWeapon), "Leertaste");
    EXPECT_EQ(board.valueText(OptionRowKeyRight), "Pfeil rechts");
    EXPECT_EQ(board.valueText(OptionRowBack), "");
    choose(OptionRowKeyWeapon);
    press(VkReturn);
    EXPECT_EQ(board.valueText(OptionRowKeyWeapon), "Taste dr\xFC"
                                                   "cken ...");
}

} // namespace
} // namespace kax
