// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the game keeps in its settings file, as one value: the sound and display settings,
// the three game keys, the highscore table's stored bytes and the highscore recipient. Reading and
// writing are pure functions over the file's values, so the game, the dialogs and the tests share
// them without any of the rest of the program.

#include "platform/system/RegistryText.h"
#include "settings/SoundSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

class SettingsStore;

// The address highscores are mailed to unless the settings name another one.
extern const char* const DefaultRecipient;
// Where the closing picture's "more games" link leads unless the settings name another target.
extern const char* const DefaultMoreGamesLink;

// The three links of the closing picture.
enum ClosingLink : uint32_t {
    ClosingLinkHomepage = 0,  // the game's own pages
    ClosingLinkContact = 1,   // a mail to the makers
    ClosingLinkMoreGames = 2, // other games
};

// The colours the single shot's crosshair can take; each keeps its black outline. White is the
// default: it stays apart from the green hills and the blue sky under every common colour blindness,
// where red fades into the hills for one man in twelve.
enum CrosshairColour : uint8_t {
    CrosshairRed = 0,
    CrosshairYellow = 1,
    CrosshairWhite = 2,
    CrosshairCyan = 3,
};
constexpr unsigned CrosshairColourCount = 4;
// The colour's name as the settings file holds it: "red", "yellow", "white", "cyan".
const char* crosshairColourName(CrosshairColour colour);
std::optional<CrosshairColour> crosshairColourOfName(std::string_view name);

constexpr size_t SettingsHighscoreBytes = 200;
// How long the mail program may take to send the highscore mail: a minute, or longer when the
// settings say so (up to an hour).
constexpr uint32_t SettingsMailTimeoutDefault = 60;
constexpr uint32_t SettingsMailTimeoutLongest = 3600;

struct Settings {
    SoundSettings sound;
    uint32_t colourDepth = 16;
    std::array<uint8_t, 3> gameKeys = {0x20, 0x25, 0x27}; // switch weapon, scroll left, scroll right
    std::vector<uint8_t> highscoreRows;                   // the stored table; empty when none is stored
    std::string recipient = DefaultRecipient;
    uint32_t mailTimeoutSeconds = SettingsMailTimeoutDefault;
    // The closing picture's link targets; an empty homepage is the game's manual (README.html),
    // an empty contact a mail to the recipient.
    std::string homepageLink;
    std::string contactLink;
    std::string moreGamesLink = DefaultMoreGamesLink;
    // How frames go to the screen ("auto", "cpu", "gpu"); stored only once chosen (--renderer).
    std::string renderer = "auto";
    CrosshairColour crosshairColour = CrosshairWhite;
    // The spoken effects ("Schnell!", "Zeitbonus!") also written on the word board.
    bool captions = false;
    // The language chosen in the game's options or the configuration dialog ("de", "en"); empty: the
    // locale's.
    std::string language;
    // 1: full screen, 0: a window; --window makes a run windowed whatever this says.
    uint32_t fullScreen = 1;
    // A run the idle hub plays (a competition's champion.dem, say); empty: champion.dem beside
    // the archive when it is there, else the game's own demo. Set by hand, never written.
    std::string championDemo;

    bool operator==(const Settings&) const = default;
};

// The names of the values in the settings file.
inline constexpr const char* SettingsValueSound = "Sound";
inline constexpr const char* SettingsValueDisplay = "DDraw";
inline constexpr const char* SettingsValueKeys = "Key";
inline constexpr const char* SettingsValueHighscores = "HiScore";
inline constexpr const char* SettingsValueRecipient = "Recipient";
inline constexpr const char* SettingsValueMailTimeout = "MailTimeout";
inline constexpr const char* SettingsValueHomepageLink = "LinkHomepage";
inline constexpr const char* SettingsValueContactLink = "LinkContact";
inline constexpr const char* SettingsValueMoreGamesLink = "LinkMoreGames";
inline constexpr const char* SettingsValueRenderer = "Renderer";
inline constexpr const char* SettingsValueCrosshair = "Crosshair"; // a colour's name
inline constexpr const char* SettingsValueCaptions = "Captions";   // "1" on, "0" off
inline constexpr const char* SettingsValueLanguage = "Language";
inline constexpr const char* SettingsValueFullScreen = "FullScreen";
inline constexpr const char* SettingsValueChampionDemo = "ChampionDemo"; // a run's file

// "3 device sound music rate stereo volume" over base: another version changes nothing, reading
// stops at the first number that cannot be read, and a number outside what the game can use
// (sample rates other than 11025 and 22050, switches other than 0 and 1, volumes above 15) keeps
// base's value for that field.
SoundSettings parseSoundText(std::string_view text, SoundSettings base);
std::string formatSoundText(const SoundSettings& sound);
// "1 depth"; depths other than 16, 24 and 32 keep base.
uint32_t parseDisplayText(std::string_view text, uint32_t base);
std::string formatDisplayText(uint32_t colourDepth);

// What a link of the closing picture opens, with the empty settings resolved.
std::string closingLinkTarget(const Settings& settings, ClosingLink link);

// Reads every value over base (missing or unusable values keep base's).
Settings parseSettings(const std::vector<RegistryValue>& values, Settings base = {});
// The values as they are stored, all but the renderer (stored once chosen) and the champion's demo
// (set by hand); the table only when it holds 200 bytes, an empty language (the locale's) as empty.
std::vector<RegistryValue> formatSettings(const Settings& settings);

// The settings as the store holds them now, over the defaults.
Settings loadSettings(const SettingsStore& store);
// Stores every value in one replacement of the file; false when it could not be written.
bool storeSettings(SettingsStore& store, const Settings& settings);

} // namespace kax
