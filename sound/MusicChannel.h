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
    // Under the playing lock: first frame again, count restarted.
    void restart();

    // Output thread, playing lock held: the stream's next window, counted against the limit.
    bool refill() override;

    uint32_t lengthLimit = MusicChannelNoLimit;
    uint32_t bytesPlayed = 0;
};

} // namespace kax
