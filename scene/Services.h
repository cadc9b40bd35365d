// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scenes may use of the rest of the program: the display and its pictures, the sound, the
// settings as loaded, the highscore table and its store, the input state, the archive, and the
// scene switch. The Application provides them; a test provides its own.

#include "graphics/DisplayDevice.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/InputHooks.h"
#include "scene/Scene.h"
#include "settings/Settings.h"
#include "sound/GameSound.h"
#include "storage/StorageArchive.h"
#include "table/HighscoreTable.h"
#include "table/TableStore.h"

namespace kax {

// Changes the current scene at once: leaves the old one and enters the new one with the request.
// A scene that asks from its own update does so as the last thing it does.
class SceneSwitcher {
public:
    virtual ~SceneSwitcher() = default;
    // SceneNone quits the program after the current frame.
    virtual void switchScene(const SceneRequest& request) = 0;
};

// The sound as the scenes use it: the verbs, not the output behind them. While no output is open
// every operation does nothing.
class SceneSound {
public:
    explicit SceneSound(GameSound& sound) : sound_(sound) {}

    bool available() const { return sound_.available(); }
    // The player's switch in the hub: music and effects of the scenes play only while it is on.
    bool switchedOn() const { return sound_.switchedOn(); }
    void setSwitchedOn(bool on) { sound_.setSwitchedOn(on); }

    bool playEffect(uint32_t index, bool loop = false, uint32_t minAge = 0) {
        return sound_.playEffect(index, loop, minAge);
    }
    // A track from its first frame, without loop (the intro and outro music, the game's ambient
    // tracks); nothing while the music setting is off.
    bool startMusic(uint32_t index) { return sound_.startMusic(index); }
    void stopAll() { sound_.stopAll(); }
    // The music setting, from now on: off, no track starts.
    bool musicEnabled() const { return sound_.musicEnabled(); }
    void setMusicEnabled(bool on) { sound_.setMusicEnabled(on); }
    // The game's pause holds what plays where it is.
    void pause() { sound_.pause(); }
    void resume() { sound_.resume(); }

private:
    GameSound& sound_;
};

// The runs of the table's rows: the run of the game that just ended is kept for its row once the
// row's name is confirmed (app/RunStore.h keeps them beside the settings).
class TableRuns {
public:
    virtual ~TableRuns() = default;
    // The row at index was named and sealed.
    virtual void rowNamed(const HighscoreTable& table, int index) = 0;
};

// Where no runs are kept (scenes run by tests and benchmarks).
class NoTableRuns final : public TableRuns {
public:
    void rowNamed(const HighscoreTable&, int) override {}
};

// What a scene may change of the run around it: the window's mode, and watching the recorded run
// of a table row.
class RunControls {
public:
    virtual ~RunControls() = default;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    // Whether the table's row (0 to 9) has a recorded run.
    virtual bool hasRun(int32_t row) const = 0;
    // Plays the row's run under a "Demo" sign with the row's name; when it ends, or at any key,
    // click or gamepad button, the hub's table comes back.
    virtual void watchRun(int32_t row) = 0;
};

struct Services {
    DisplayDevice& display;
    StorageArchive& storage;
    SceneSound sound;
    // Where the options board stores the player's choices; the table goes only through tableStore.
    SettingsStore& settingsStore;
    Settings& settings; // as loaded at start
    HighscoreTable& highscores;
    TableStore& tableStore; // the one way to store the table: without holding up a frame
    TableRuns& runs;
    const KeyboardHook&
        keyboard;           // which keys are down (vkToChar in platform/window/VirtualKeys.h names them)
    const MouseHook& mouse; // where the pointer is, in game pixels
    SceneSwitcher& scenes;
    RunControls& controls;
};

// Stores the highscore table's new rows now (the name of the row at index was confirmed), so a
// crash afterwards keeps them, with the row's run; the writes go on while the frames do.
inline void storeNamedRow(Services& services, int index) {
    services.tableStore.storeLater(services.highscores);
    services.runs.rowNamed(services.highscores, index);
}

} // namespace kax
