// The stored settings: first start, old versions, short texts, a table of the wrong size.

#include "app/Application.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kax {
namespace {

// Checks how an Application loads and saves its settings and highscore table through a
// SettingsStore whose file lies in a temporary directory of the test. The tests put values or raw
// file text in place, call a load method and compare the application's fields with what is
// expected. Input that cannot be used must leave a field at the value it held before, so many
// checks compare with the defaults of a new Application.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { app.settings = SettingsStore(dir.path() + "/settings.reg"); }

    std::string textOf(const char* name) {
        // The type of the value is not looked at, and the marker keeps an absent value apart from
        // an empty one.
        auto v = app.settings.read(name);
        return v ? std::string(v->data.begin(), v->data.end()) : "<missing>";
    }

    // Declared before app, so it is destroyed after it.
    TempDir dir;
    Application app;
};

TEST_F(SettingsTest, FirstStartStoresTheDefaults) {
    app.loadSettings();
    EXPECT_EQ(app.waveDevice, -1);
    EXPECT_EQ(app.colourDepth, 16u);
    app.saveSettings();
    // The numbers are version, wave device, sound, music, sample rate, stereo and volume; the
    // device -1 is stored as the unsigned 32-bit number 4294967295.
    EXPECT_EQ(textOf("Sound"), "3 4294967295 1 1 22050 1 15");
    EXPECT_EQ(textOf("DDraw"), "1 16");
    EXPECT_EQ(app.settings.read("Key")->data, (std::vector<uint8_t>{0x20, 0x25, 0x27}));
    const auto defaults = HighscoreTable().rawBytes();
    EXPECT_EQ(app.settings.read("HiScore")->data, std::vector<uint8_t>(defaults.begin(), defaults.end()));
    EXPECT_EQ(app.settings.read("Key")->type, RegistryValue::Binary);
}

TEST_F(SettingsTest, TextValuesAreReadAsTheGameWroteThem) {
    struct Case {
        const char* sound;
        int32_t waveDevice;
        uint32_t soundEnabled, musicEnabled, sampleRate, stereo, volume;
    } cases[] = {
        {"3 0 1 0 44100 0 7", 0, 1, 0, 44100, 0, 7},
        {"2 0 1 1 11025 0 10", -1, 1, 1, 22050, 1, 15}, // another version changes nothing
        {"3 0 1", 0, 1, 1, 22050, 1, 15},               // the fields read keep their values
        {"3 5 0 x 11025", 5, 0, 1, 22050, 1, 15},       // reading stops at the first non-number
        {"3 4294967295 0 0 8000 1 3 extra", -1, 0, 0, 8000, 1, 3},
        {"3 -1 1 1 22050 1 15", -1, 1, 1, 22050, 1, 15},
        {"", -1, 1, 1, 22050, 1, 15},
        {"three", -1, 1, 1, 22050, 1, 15},
    };
    // Each row needs a new Application: a refused or short text leaves fields untouched, and they
    // would still hold the values of the row before.
    for (const auto& c : cases) {
        Application fresh;
        fresh.settings = app.settings;
        fresh.settings.write(SettingsStore::text("Sound", c.sound));
        fresh.loadSettings();
        EXPECT_EQ(fresh.waveDevice, c.waveDevice) << c.sound;
        EXPECT_EQ(fresh.soundEnabled, c.soundEnabled) << c.sound;
        EXPECT_EQ(fresh.musicEnabled, c.musicEnabled) << c.sound;
        EXPECT_EQ(fresh.sampleRate, c.sampleRate) << c.sound;
        EXPECT_EQ(fresh.stereo, c.stereo) << c.sound;
        EXPECT_EQ(fresh.volume, c.volume) << c.sound;
    }
    app.settings.write(SettingsStore::binary("DDraw", "1 32", 4)); // binary, not text: ignored
    app.loadSettings();
    EXPECT_EQ(app.colourDepth, 16u);
    app.settings.write(SettingsStore::text("DDraw", "1 32"));
    app.loadSettings();
    EXPECT_EQ(app.colourDepth, 32u);
}

TEST_F(SettingsTest, BinaryValuesNeedTheirSize) {
    const std::array<uint8_t, 3> defaults = app.gameKeys;
    app.settings.write(SettingsStore::binary("Key", "\x41\x42\x43\x44", 4)); // does not fit
    app.loadSettings();
    EXPECT_EQ(app.gameKeys, defaults);
    app.settings.write(SettingsStore::binary("Key", "\x41\xff\x44", 3));
    app.loadSettings();
    EXPECT_EQ(app.gameKeys, (std::array<uint8_t, 3>{0x41, 0xff, 0x44}));

    const auto table = app.highscores.rawBytes();
    // One byte less and one byte more than the 200 that are accepted below; either way the table
    // must stay whole.
    for (size_t size : {199, 201}) {
        std::vector<uint8_t> bytes(size, 0xAB);
        app.settings.write(SettingsStore::binary("HiScore", bytes.data(), bytes.size()));
        app.loadHighscores();
        EXPECT_EQ(app.highscores.rawBytes(), table) << size;
    }
    std::vector<uint8_t> exact(200, 0xAB);
    app.settings.write(SettingsStore::binary("HiScore", exact.data(), exact.size()));
    app.loadHighscores();
    EXPECT_EQ(app.highscores.rawBytes()[0], 0xAB);
}

TEST_F(SettingsTest, DamagedFileGivesDefaultsAndIsKept) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // loadSettings runs.
    std::ofstream(app.settings.path()) << "\"Sound\"=\"3 0 0 0 8000 0 0\"\n"; // no REGEDIT4 header
    app.loadSettings();
    // The damaged text has 0 for the sound, so 1 shows that nothing was taken from it.
    EXPECT_EQ(app.soundEnabled, 1u);
    app.saveSettings();
    std::ifstream bad(app.settings.path() + ".bad");
    EXPECT_TRUE(bad.good());
    EXPECT_EQ(textOf("Sound"), "3 4294967295 1 1 22050 1 15");
}

} // namespace
} // namespace kax
