// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's sound settings, as stored in "Sound" and read when the output opens.

#include <cstdint>

namespace kax {

// The device index that stands for the system's default device.
constexpr int32_t SoundDeviceDefault = -1;

struct SoundSettings {
    int32_t waveDevice = SoundDeviceDefault;
    uint32_t soundEnabled = 1;
    uint32_t musicEnabled = 1; // 0: no music (opening, closing, ambient tracks); effects still play
    uint32_t sampleRate = 22050;
    uint32_t stereo = 1;
    uint32_t volume = 15; // 0 to 15; effects play at shift 15 - volume

    bool operator==(const SoundSettings&) const = default;
};

} // namespace kax
