#pragma once
// What the scenes may use of the rest of the program: the display and its pictures, the sound, the
// stored settings and the highscore table, the input state, the archive, and the scene switch. The
// Application provides them; a test provides its own.

#include "graphics/DisplayDevice.h"
#include "highscore/HighscoreTable.h"
#include "highscore/TableStore.h"
#include "platform/InputHooks.h"
#include "platform/SettingsStore.h"
#include "scene/Scene.h"
#include "settings/Settings.h"
#include "sound/SoundManager.h"
#include "storage/StorageArchive.h"

#include <span>

namespace kax {

// Changes the current scene at once: leaves the old one and enters the new one with the request.
// A scene that asks from its own update does so as the last thing it does.
class SceneSwitcher {
public:
    virtual ~SceneSwitcher() = default;
    // SceneNone quits the program after the current frame.
    virtual void switchScene(const SceneRequest& request) = 0;
};

// The sound as the scenes use it: while no output is open every operation does nothing.
class SceneSound {
public:
    SceneSound(SoundOutput& output, std::span<EffectSlot, SoundEffectCount> effects,
               std::span<MusicChannel, SoundMusicCount> channels, const bool& available, bool& soundSwitch)
        : output_(output), effects_(effects), channels_(channels), available_(available),
          soundSwitch_(soundSwitch) {}

    bool available() const { return available_; }
    // The player's switch in the hub: music and effects of the scenes play only while it is on.
    bool switchedOn() const { return soundSwitch_; }
    void setSwitchedOn(bool on) { soundSwitch_ = on; }

    bool playEffect(uint32_t index, bool loop = false, uint32_t minAge = 0) {
        return available_ && soundSwitch_ && kax::playEffect(output_, effects_, index, loop, minAge);
    }
    bool startChannel(uint32_t index, bool loop, uint32_t minAge) {
        return available_ && soundSwitch_ && kax::startChannel(output_, channels_, index, loop, minAge);
    }
    // A track from its first frame, without loop, its played bytes counted from 0 again (the
    // intro and outro music, the game's ambient tracks).
    bool startMusic(uint32_t index) {
        return available_ && soundSwitch_ && kax::startMusic(output_, channels_, index);
    }
    void stopAll() {
        if (available_) output_.stopAll();
    }
    // The output itself, for what the scenes do beyond starting and stopping (pausing it).
    SoundOutput& output() { return output_; }

private:
    SoundOutput& output_;
    std::span<EffectSlot, SoundEffectCount> effects_;
    std::span<MusicChannel, SoundMusicCount> channels_;
    const bool& available_;
    bool& soundSwitch_;
};

struct Services {
    DisplayDevice& display;
    StorageArchive& storage;
    SceneSound sound;
    SettingsStore& settingsStore; // where a scene stores what it changed (the table after a new name)
    Settings& settings;           // as loaded at start
    HighscoreTable& highscores;
    TableStore& tableStore;       // stores the table in the settings file without holding up a frame
    const KeyboardHook& keyboard; // which keys are down (vkToChar in platform/VirtualKeys.h names them)
    const MouseHook& mouse;       // where the pointer is, in game pixels
    SceneSwitcher& scenes;
};

} // namespace kax

namespace kax {

// Stores the highscore table's new rows now (a new name was confirmed), so a crash afterwards keeps
// them; the write goes on while the frames do.
inline void storeHighscoreTable(Services& services) {
    services.tableStore.storeLater(services.highscores);
}

} // namespace kax
