// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of everything the mixer plays. A source says what it plays, and the mixer asks it for
// windows of PCM: restart for the first one when the source starts, refill for the next one each
// time a window has been played out. The mixer keeps the windows and whether a source plays; a
// source keeps only what makes its windows (a decoder, for instance), which the mixer's calls alone
// touch.

#include <cstdint>
#include <span>

namespace kax {

// A window of PCM in the output format, played from current to end.
struct SoundWindow {
    const uint8_t* start = nullptr;
    const uint8_t* current = nullptr;
    const uint8_t* end = nullptr;

    void show(std::span<const uint8_t> pcm);
    uint32_t left() const { return end > current ? static_cast<uint32_t>(end - current) : 0; }
};

class SoundSource {
public:
    SoundSource() = default;
    virtual ~SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Main thread, while no output lists the source: what a start plays (the source's PCM, held by
    // its owner) and the group of attenuation it plays at.
    void setPcm(std::span<const uint8_t> pcm) { pcm_ = pcm; }
    void setGroup(uint32_t group) { group_ = group; }
    std::span<const uint8_t> pcm() const { return pcm_; }
    uint32_t group() const { return group_; }

    // The mixer's calls, on the output thread (or on the thread that mixes by hand while no output
    // thread runs). restart sets the first window of a start; this one shows the whole PCM.
    virtual void restart(SoundWindow& window);
    // Once window has been played out: sets a new window (it may be empty) and returns true, or
    // returns false and the source ends. loop is the start's loop flag; this one plays its PCM again
    // when it is set.
    virtual bool refill(SoundWindow& window, bool loop);

private:
    std::span<const uint8_t> pcm_;
    uint32_t group_ = 0;
};

} // namespace kax
