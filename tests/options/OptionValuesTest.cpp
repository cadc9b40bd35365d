// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's values against the settings file: what it changes comes back on the next start, in
// the values the configuration dialog reads, and what it did not change stays as the file has it.

#include "options/OptionValues.h"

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
    ASSERT_TRUE(storeOptionValues(store, before, after));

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
    ASSERT_TRUE(storeOptionValues(store, before, after));
    const std::vector<uint8_t> stored = store.read(SettingsValueSound)->data;
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "3 2 1 0 11025 0 9");
}

TEST_F(OptionValuesTest, OnlyTheChangedValuesAreWritten) {
    const OptionValues before = optionValuesOf(Settings(), LanguageGerman, true);
    ASSERT_TRUE(storeOptionValues(store, before, before));
    EXPECT_EQ(store.state(), SettingsStore::FileState::Missing); // nothing changed, nothing written

    OptionValues after = before;
    after.fullScreen = false;
    ASSERT_TRUE(storeOptionValues(store, before, after));
    const auto values = store.readAll();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, SettingsValueFullScreen);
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
