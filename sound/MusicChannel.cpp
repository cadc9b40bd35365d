// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MusicChannel.h"

namespace kax {

void MusicChannel::restart(SoundWindow& window) {
    StreamSource::restart(window);
    bytesPlayed_ = 0;
}

bool MusicChannel::refill(SoundWindow& window, bool loop) {
    if (!StreamSource::refill(window, loop)) return false;
    bytesPlayed_ += window.left();
    if (bytesPlayed_ < lengthLimit_) return true;
    // The limit acts per frame: without a loop the frame that reaches it is not played; with one
    // it plays in full and the next refill starts at the first frame.
    if (!loop) return false;
    rewindStream();
    bytesPlayed_ = 0;
    return true;
}

} // namespace kax
