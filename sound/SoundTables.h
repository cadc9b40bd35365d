// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound vocabulary: the ten effects and the five music tracks of the archive.

#include <array>
#include <cstdint>

namespace kax {

struct EffectInfo {
    const char* file;
    uint32_t voices;
};

struct MusicInfo {
    const char* file;
    uint32_t playLength;    // in samples at referenceRate; MusicChannelNoLimit: no limit
    bool lengthFactor;      // the length counts double
    uint32_t referenceRate; // Hz
    uint32_t group;
};

constexpr uint32_t SoundEffectCount = 10;
constexpr uint32_t SoundMusicCount = 5;
// Group 0 follows the volume setting (intro and outro); group 1 always plays at full level.
constexpr uint32_t SoundGroupCount = 2;

extern const std::array<EffectInfo, SoundEffectCount> SoundEffectTable;
extern const std::array<MusicInfo, SoundMusicCount> SoundMusicTable;

} // namespace kax
