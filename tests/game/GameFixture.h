// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game scene over services of its own: a headless 16-bit display, the archive the build packed,
// the sound on an output that never plays (so the tests see which effects were started), and
// input hooks the tests set directly.

#include "game/GameScene.h"
#include "sound/SoundManager.h"
#include "tests/support/AudioRig.h"
#include "tests/support/GraphicsFixtures.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kax::test {

struct GameServices {
    GameServices() {
        EXPECT_TRUE(display.ok);
        EXPECT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
        EXPECT_TRUE(sound.open(archive, SoundSettings()));
        output.advanceClock(1000); // stopped voices have start time 0
    }

    TestDisplay display{16};
    StorageArchive archive;
    GameSound sound{std::make_unique<FakeAudioDevice>()};
    SoundOutput& output = sound.output();
    TempDir dir;
    SettingsStore store{dir.path() + "/settings.reg"};
    Settings settings;
    HighscoreTable highscores;
    TableStore tableStore{store, settings};
    NoTableRuns runs;
    KeyboardHook keyboard;
    MouseHook mouse;
    RecordingSwitcher switcher;
    FakeRunControls controls;
    Services services{display.display, archive, SceneSound(sound), store, settings, highscores,
                      tableStore,      runs,    keyboard,          mouse, switcher, controls};

    // Moves the sound clock on, so that what starts next is told apart from what started before.
    void tick() { output.advanceClock(1); }
    // Whether a voice of the effect started at the sound clock's present time.
    bool started(uint32_t effect) const {
        const EffectSlot& slot = sound.effect(effect);
        for (uint32_t i = 0; i < slot.voiceCount; ++i)
            if (output.startTime(slot.voices[i]) == output.clock()) return true;
        return false;
    }
};

} // namespace kax::test
