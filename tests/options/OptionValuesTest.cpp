// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's values against the settings file: what the player chooses comes back on the next
// start, in the values the configuration dialog reads, and what it did not choose stays as the file has it.

#include "options/OptionValues.h"

#include "options/OptionsBoard.h"
#include "platform/window/VirtualKeys.h"
#include "settings/LanguageChoice.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kax {
namespace {

class OptionValuesTest : public ::testing::Test {
protected:
    TempDir dir;
    SettingsStore store{dir.path() + "/settings.reg"};
};

TEST_F(OptionValuesTest, EveryChangedValueReadsBackOnTheNextStart) {
    const OptionValues before = optionValuesOf(Settings(), LanguageGerman, true);
    OptionValues after = before;
    after.sound = false;
    after.music = false;
    after.fullScreen = false;
    after.language = LanguageEnglish;
    after.renderer = OptionRendererCpu;
    after.crosshair = CrosshairCyan;
    after.captions = true;
    after.keys = {'W', 'A', 'D'};
    ASSERT_TRUE(storeOptionValues(store, after, ~0u));

    const Settings next = loadSettings(store);
    const Language stored = languageOfCode(next.language).value_or(LanguageGerman);
    EXPECT_EQ(optionValuesOf(next, stored, next.fullScreen != 0), after);
    EXPECT_EQ(runLanguage(std::nullopt, store.path()), LanguageEnglish);
    EXPECT_EQ(runLanguage(LanguageGerman, store.path()), LanguageGerman); // --language still wins
}

TEST_F(OptionValuesTest, TheSoundTextKeepsWhatOnlyTheDialogChanges) {
    // The dialog stored another device, format and volume meanwhile.
    ASSERT_TRUE(store.write(SettingsStore::text(SettingsValueSound, "3 2 1 1 11025 0 9")));
    const OptionValues before = optionValuesOf(Settings(), LanguageGerman, true);
    OptionValues after = before;
    after.music = false;
    ASSERT_TRUE(storeOptionValues(store, after, OptionFieldMusic));
    const std::vector<uint8_t> stored = store.read(SettingsValueSound)->data;
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "3 2 1 0 11025 0 9");
}

TEST_F(OptionValuesTest, OnlyTheChosenValuesAreWritten) {
    OptionValues values = optionValuesOf(Settings(), LanguageGerman, true);
    ASSERT_TRUE(storeOptionValues(store, values, 0));
    EXPECT_EQ(store.state(), SettingsStore::FileState::Missing); // nothing chosen, nothing written

    values.fullScreen = false;
    ASSERT_TRUE(storeOptionValues(store, values, OptionFieldScreen));
    const auto stored = store.readAll();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, SettingsValueFullScreen);
}

// A run with --window or --language shows the run's window and language on the board. Choosing
// them there (away and back) is the player's setting, stored although the run had them already;
// what the player did not choose stays as the file has it.
TEST_F(OptionValuesTest, AChoiceOfWhatTheCommandLineGaveIsStored) {
    ASSERT_TRUE(store.write({SettingsStore::text(SettingsValueFullScreen, "1"),
                             SettingsStore::text(SettingsValueCrosshair, "red")}));
    const OptionValues run = optionValuesOf(loadSettings(store), LanguageEnglish, false);
    OptionsBoard board;
    board.open(run, run, true);
    for (uint8_t vk : {VkDown, VkDown, VkRight, VkRight, VkDown, VkRight, VkRight}) board.onKey(vk, false);
    ASSERT_EQ(board.values(), run);
    ASSERT_TRUE(storeOptionValues(store, board.values(), board.chosen()));
    const Settings next = loadSettings(store);
    EXPECT_EQ(next.fullScreen, 0u);
    EXPECT_EQ(next.language, "en");
    EXPECT_EQ(next.crosshairColour, CrosshairRed);
    EXPECT_FALSE(store.read(SettingsValueSound).has_value());
}

TEST_F(OptionValuesTest, UnusableStoredValuesReadAsTheDefaults) {
    ASSERT_TRUE(store.write({SettingsStore::text(SettingsValueLanguage, "fr"),
                             SettingsStore::text(SettingsValueFullScreen, "2")}));
    const Settings settings = loadSettings(store);
    EXPECT_EQ(settings.language, "");
    EXPECT_EQ(settings.fullScreen, 1u);
    EXPECT_EQ(rendererOfName("vulkan"), OptionRendererAuto);
}

} // namespace
} // namespace kax
