// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the hub and the intro need around them in a test: small stand-ins for their pictures, fonts
// and texts in an archive, a headless display, a closed sound output, a settings file in a
// temporary folder and a scene switch that records what it was asked.

#include "graphics/FontText.h"
#include "scene/Services.h"
#include "sound/GameSound.h"
#include "tests/support/AudioRig.h"
#include "tests/support/GraphicsFixtures.h"
#include "tests/support/TempDir.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kax::test {

using ArchiveFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Every frame of the stand-in "SpriteMenu" is a 16 x 8 block of its own colour whose top left
// corner lies where the game's frame has its own.
constexpr int32_t MenuFrameWidth = 16;
constexpr int32_t MenuFrameHeight = 8;
constexpr uint32_t MenuFrameCount = 28;
Point menuFramePosition(uint32_t frame);
Rgba menuFrameColour(uint32_t frame);

// The stand-in fonts: characters 32 to 126, each a 4 x 6 block resting on the baseline with an
// advance of 5 pixels; the space draws nothing.
constexpr int32_t FontAdvance = 5;
std::vector<uint8_t> fixtureFontDescription();
Rgba fontColour(uint32_t slot); // of the hub's font slots 1 to 3

// The hub's and the intro's files ("GameRules.txt" holds rules; none when they are empty) and the
// pointer sheet, whose four 4 x 4 frames are red, green, blue and yellow.
ArchiveFiles sceneArchiveFiles(const std::string& rules);
// The splash pictures: 640 x 480 of one colour each.
Rgba splashColour(bool closing);

class RecordingSwitcher final : public SceneSwitcher {
public:
    void switchScene(const SceneRequest& request) override { requests.push_back(request.next); }
    std::vector<SceneState> requests;
};

// The run around a scene: a window mode that only remembers, and the rows said to have a run.
class FakeRunControls final : public RunControls {
public:
    bool fullScreen() const override { return fullScreenOn; }
    void setFullScreen(bool on) override {
        fullScreenOn = on;
        ++fullScreenChanges;
    }
    bool hasRun(int32_t row) const override {
        return row >= 0 && row < int32_t(runs.size()) && runs[size_t(row)];
    }
    void watchRun(int32_t row) override { watched.push_back(row); }

    bool fullScreenOn = true;
    int fullScreenChanges = 0;
    std::array<bool, HighscoreTableEntries> runs = {};
    std::vector<int32_t> watched;
};

class SceneServices {
public:
    explicit SceneServices(const ArchiveFiles& files);

    // The back buffer's pixel for an 8-bit colour filled in, and for a colour of a loaded picture
    // (which the loading weighs by its alpha).
    uint32_t pixelOf(Rgba colour) const;
    uint32_t picturePixelOf(Rgba colour) const;
    uint32_t backPixel(int32_t x, int32_t y) const { return pixelAt(*screen.display.back, x, y); }

    TempDir dir;
    TestArchive files;
    TestDisplay screen{32};
    // On an output that never plays; closed unless a test opens it.
    GameSound sound{std::make_unique<FakeAudioDevice>()};
    void setSoundAvailable(bool available) {
        if (available)
            sound.open(files.archive, SoundSettings());
        else
            sound.close();
    }
    SettingsStore store;
    Settings settings;
    HighscoreTable table;
    TableStore tableStore{store, settings};
    NoTableRuns runs;
    KeyboardHook keyboard;
    MouseHook mouse;
    RecordingSwitcher switcher;
    FakeRunControls controls;
    Services services;
};

} // namespace kax::test
