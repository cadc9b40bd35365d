// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One music track: a stream source that ends (or loops) after a limit of output bytes.

#include "sound/StreamSource.h"

#include <cstdint>

namespace kax {

// A length limit that never ends a track.
constexpr uint32_t MusicChannelNoLimit = 0xFFFFFFFF;

class MusicChannel : public StreamSource {
public:
    // Main thread, while no output lists the channel.
    void setLengthLimit(uint32_t bytes) { lengthLimit_ = bytes; }
    uint32_t lengthLimit() const { return lengthLimit_; }

    // The mixer's calls: a start counts the played bytes from 0 again; each refill counts the new
    // window against the limit.
    void restart(SoundWindow& window) override;
    bool refill(SoundWindow& window, bool loop) override;
    // Output bytes handed to the mixer since the last start or loop (the mixer's thread).
    uint32_t bytesPlayed() const { return bytesPlayed_; }

private:
    uint32_t lengthLimit_ = MusicChannelNoLimit;
    uint32_t bytesPlayed_ = 0;
};

} // namespace kax
