// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound as one value: the output with the effects and music it mixes, whether it could
// be opened, the player's switch in the hub and the music setting. While the output is not open
// every operation does nothing, but the last track asked for waits for it: the game opens the
// output after its first frame, when the first scene has asked for its music.

#include "settings/SoundSettings.h"
#include "sound/MusicChannel.h"
#include "sound/SoundManager.h"
#include "sound/SoundOutput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace kax {

class StorageArchive;

class GameSound {
public:
    GameSound() = default;
    // Over another device (tests).
    explicit GameSound(std::unique_ptr<AudioDevice> device) : output_(std::move(device)) {}
    ~GameSound() { close(); } // the output and its thread stop before what it mixes goes
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Opens the output and loads the effects and music unless the settings turn sound off; false
    // leaves the game silent. With music off in the settings only the effects play. A track asked
    // for before starts now.
    bool open(StorageArchive& archive, const SoundSettings& settings);
    void close();

    bool available() const { return available_; }
    // The player's switch in the hub: music and effects of the scenes play only while it is on.
    bool switchedOn() const { return switchedOn_; }
    void setSwitchedOn(bool on) { switchedOn_ = on; }
    bool musicEnabled() const { return musicEnabled_; }
    void setMusicEnabled(bool on) { musicEnabled_ = on; }

    bool playEffect(uint32_t index, bool loop = false, uint32_t minAge = 0);
    bool startChannel(uint32_t index, bool loop, uint32_t minAge);
    // A track from its first frame, without loop, its played bytes counted from 0 again (the intro
    // and outro music, the game's ambient tracks).
    bool startMusic(uint32_t index);
    void stopAll();
    // Counted: the output plays again when every pause has been resumed.
    void pause();
    void resume();
    // The output's clock, which the frame loop moves on by each frame's time.
    void advanceClock(uint32_t ms) { output_.advanceClock(ms); }

    // For tests that look at what plays.
    SoundOutput& output() { return output_; }
    const EffectSlot& effect(uint32_t index) const { return effects_[index]; }
    const MusicChannel& channel(uint32_t index) const { return channels_[index]; }

private:
    bool playing() const { return available_ && switchedOn_; }

    // Declared before the output that mixes them.
    std::array<EffectSlot, SoundEffectCount> effects_;
    std::array<MusicChannel, SoundMusicCount> channels_;
    SoundOutput output_;
    bool available_ = false;
    std::optional<uint32_t> waitingMusic_; // asked for while the output was not open
    bool switchedOn_ = true;
    bool musicEnabled_ = true;
};

} // namespace kax
