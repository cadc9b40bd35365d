// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound manager: loads the effects and prepares the music tracks of the archive for a
// SoundOutput, and starts them by index. The caller (GameSound) owns the output, the slots and the
// channels; every operation here runs on the main thread.

#include "settings/SoundSettings.h"
#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"
#include "sound/SoundTables.h"
#include "storage/StorageArchive.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kax {

// One effect: its PCM, decoded whole, and the voices that play it.
struct EffectSlot {
    std::unique_ptr<uint8_t[]> pcm;        // null when the effect has no samples
    uint32_t pcmBytes = 0;                 // bytes of samples in pcm
    std::unique_ptr<SoundSource[]> voices; // each voice plays the whole of pcm
    uint32_t voiceCount = 0;
};

// Opens the output (two groups) unless sound is disabled, sets group 0's attenuation, loads the
// effects and prepares the channels. Returns whether sound is available; false leaves everything
// unloaded. Files missing from the archive give empty effects and channels that end at once.
bool initSound(SoundOutput& output, StorageArchive& archive, const SoundSettings& settings,
               std::span<EffectSlot, SoundEffectCount> effects,
               std::span<MusicChannel, SoundMusicCount> channels);

// Decodes a whole file into the slot in the output's format, without its leading and trailing
// silence, and gives the slot voiceCount voices of group, each on the output's source list.
void loadEffect(SoundOutput& output, StorageArchive& archive, EffectSlot& slot, uint32_t group,
                uint32_t voiceCount, const char* name);

// Output bytes after which a track of the music table ends or loops at this output format.
uint32_t musicLengthLimit(const MusicInfo& info, uint32_t sampleRate, bool stereo);

// Starts one voice of an effect (SoundOutput::playEffect); false also for an unknown index.
bool playEffect(SoundOutput& output, std::span<EffectSlot, SoundEffectCount> effects, uint32_t index,
                bool loop, uint32_t minAge);
// Starts a music channel from its first frame (SoundOutput::startChannel); false also for an
// unknown index.
bool startChannel(SoundOutput& output, std::span<MusicChannel, SoundMusicCount> channels, uint32_t index,
                  bool loop, uint32_t minAge);
// A scene's track (the intro's, the outro's, the game's ambient ones): the channel from its first
// frame without loop and minimum age, its played bytes counted from 0 again.
bool startMusic(SoundOutput& output, std::span<MusicChannel, SoundMusicCount> channels, uint32_t index);

} // namespace kax
