// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stored settings as a value: the text formats, what unusable values do, and the byte values.

#include "settings/Settings.h"

#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"

#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(SettingsText, SoundTextIsReadAsTheGameWroteIt) {
    struct Case {
        const char* text;
        SoundSettings expected; // device, sound, music, rate, stereo, volume
    } cases[] = {
        {"3 0 1 0 11025 0 7", {0, 1, 0, 11025, 0, 7}},
        {"2 0 1 1 11025 0 10", {}},                 // another version changes nothing
        {"3 0 1", {0, 1, 1, 22050, 1, 15}},         // the fields read keep their values
        {"3 5 0 x 11025", {5, 0, 1, 22050, 1, 15}}, // reading stops at the first non-number
        {"3 4294967295 0 0 11025 1 3 extra", {-1, 0, 0, 11025, 1, 3}},
        {"3 -1 1 1 22050 1 15", {}},
        {"", {}},
        {"three", {}},
        // numbers the game cannot use keep the default of that field only
        {"3 2 1 1 4294967295 1 15", {2, 1, 1, 22050, 1, 15}},
        {"3 0 1 1 44100 1 16", {0, 1, 1, 22050, 1, 15}},
        {"3 0 7 2 11025 9 0", {0, 1, 1, 11025, 1, 0}},
        {"3 0 1 1 123456789012345678901 1 15", {0, 1, 1, 22050, 1, 15}}, // too long: reading stops
    };
    for (const auto& c : cases) EXPECT_EQ(parseSoundText(c.text, {}), c.expected) << c.text;
}

TEST(SettingsText, DisplayTextTakesOnlyKnownDepths) {
    struct Case {
        const char* text;
        uint32_t expected;
    } cases[] = {{"1 32", 32}, {"1 24", 24}, {"1 16", 16}, {"1 8", 16},
                 {"1 0", 16},  {"2 32", 16}, {"1", 16},    {"1 4294967295", 16}};
    for (const auto& c : cases) EXPECT_EQ(parseDisplayText(c.text, 16), c.expected) << c.text;
}

TEST(SettingsText, DefaultsAreWrittenAsTheGameAlwaysStoredThem) {
    EXPECT_EQ(formatSoundText({}), "3 4294967295 1 1 22050 1 15");
    EXPECT_EQ(formatDisplayText(16), "1 16");
    const Settings s;
    EXPECT_EQ(parseSettings(formatSettings(s)), s);
    Settings changed;
    changed.sound = {3, 0, 1, 11025, 0, 9};
    changed.colourDepth = 24;
    changed.gameKeys = {0x41, 0xff, 0x44};
    changed.highscoreRows.assign(SettingsHighscoreBytes, 0xAB);
    changed.recipient = "someone@example.org";
    changed.homepageLink = "https://example.org/kax";
    changed.contactLink = "mailto:makers@example.org";
    changed.moreGamesLink = "https://example.org/games";
    changed.crosshairColour = CrosshairCyan;
    changed.captions = true;
    changed.language = "en";
    changed.fullScreen = 0;
    EXPECT_EQ(parseSettings(formatSettings(changed)), changed);
}

TEST(Settings, ClosingLinksFallBackToTheManualAndAMailToTheRecipient) {
    Settings s;
    s.recipient = "someone@example.org";
    EXPECT_EQ(closingLinkTarget(s, ClosingLinkContact), "mailto:someone@example.org");
    EXPECT_EQ(closingLinkTarget(s, ClosingLinkHomepage), fileUrl(manualPath()));
    EXPECT_EQ(closingLinkTarget(s, ClosingLinkMoreGames), DefaultMoreGamesLink);
    s.homepageLink = "https://example.org/kax";
    s.contactLink = "mailto:makers@example.org";
    EXPECT_EQ(closingLinkTarget(s, ClosingLinkHomepage), "https://example.org/kax");
    EXPECT_EQ(closingLinkTarget(s, ClosingLinkContact), "mailto:makers@example.org");
    // A stored empty link is the built-in target; an empty "more games" keeps the default.
    const Settings read =
        parseSettings({SettingsStore::text("LinkContact", ""), SettingsStore::text("LinkMoreGames", "")}, s);
    EXPECT_EQ(read.contactLink, "");
    EXPECT_EQ(read.moreGamesLink, DefaultMoreGamesLink);
}

TEST(SettingsValues, TypesAndSizesDecideWhatIsRead) {
    const Settings defaults;
    auto with = [](RegistryValue v) { return parseSettings({std::move(v)}); };
    EXPECT_EQ(with(SettingsStore::binary("DDraw", "1 32", 4)).colourDepth, 16u); // binary, not text
    EXPECT_EQ(with(SettingsStore::text("DDraw", "1 32")).colourDepth, 32u);
    EXPECT_EQ(with(SettingsStore::binary("Key", "\x41\x42\x43\x44", 4)).gameKeys,
              defaults.gameKeys); // no room
    EXPECT_EQ(with(SettingsStore::binary("Key", "\x41\xff\x44", 3)).gameKeys,
              (std::array<uint8_t, 3>{0x41, 0xff, 0x44}));
    EXPECT_EQ(with(SettingsStore::binary("Key", "\x41", 1)).gameKeys,
              (std::array<uint8_t, 3>{0x41, 0x25, 0x27}));
    for (size_t size : {0, 199, 201}) {
        std::vector<uint8_t> bytes(size, 0xAB);
        EXPECT_TRUE(with(SettingsStore::binary("HiScore", bytes.data(), size)).highscoreRows.empty()) << size;
    }
    std::vector<uint8_t> exact(200, 0xAB);
    EXPECT_EQ(with(SettingsStore::binary("HiScore", exact.data(), 200)).highscoreRows, exact);
    EXPECT_EQ(with(SettingsStore::text("Recipient", "")).recipient, DefaultRecipient);
    // The mail program's time can be raised, never cut below the minute.
    const std::pair<const char*, uint32_t> timeouts[] = {{"300", 300}, {"3600", 3600}, {"59", 60},
                                                         {"3601", 60}, {"soon", 60},   {"-1", 60}};
    for (const auto& [text, seconds] : timeouts)
        EXPECT_EQ(with(SettingsStore::text("MailTimeout", text)).mailTimeoutSeconds, seconds) << text;
    // The crosshair by its name, the captions by 0 or 1; anything else keeps the default.
    const std::pair<const char*, CrosshairColour> colours[] = {
        {"red", CrosshairRed},          {"yellow", CrosshairYellow},       {"white", CrosshairWhite},
        {"cyan", CrosshairCyan},        {"Red", defaults.crosshairColour}, {"", defaults.crosshairColour},
        {"2", defaults.crosshairColour}};
    for (const auto& [text, colour] : colours)
        EXPECT_EQ(with(SettingsStore::text("Crosshair", text)).crosshairColour, colour) << text;
    EXPECT_TRUE(with(SettingsStore::text("Captions", "1")).captions);
    EXPECT_FALSE(with(SettingsStore::text("Captions", "0")).captions);
    EXPECT_EQ(with(SettingsStore::text("Captions", "yes")).captions, defaults.captions);
    const std::string longText(2048, '3');
    EXPECT_EQ(with(SettingsStore::text("Sound", longText)).sound, SoundSettings{}); // does not fit the buffer
}

} // namespace
} // namespace kax
