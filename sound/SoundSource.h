// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of everything the mixer plays: a window of PCM in the output format that the mixer
// reads from current to end, and refill, which the mixer calls for the next window.

#include <cstdint>

namespace kax {

class SoundSource {
public:
    virtual ~SoundSource() = default;

    // Called by the mixer on the output thread, with the playing lock held, once current has
    // reached end. Sets a new window (current at its start; it may be empty) and returns true, or
    // returns false and the mixer stops the source. This one plays the same window again when
    // loop is set.
    virtual bool refill();

    // The window and the list links are guarded by the SoundOutput's playing lock.
    const uint8_t* start = nullptr;
    const uint8_t* current = nullptr; // null: idle
    const uint8_t* end = nullptr;
    bool loop = false;
    uint32_t startTime = 0; // the output's clock when last started
    SoundSource* nextPlaying = nullptr;
    uint32_t group = 0; // index of the attenuation the source plays at
    SoundSource* nextAll = nullptr;
};

// A valid address for an empty window: start == end == soundEmptyWindow().
const uint8_t* soundEmptyWindow();

} // namespace kax
