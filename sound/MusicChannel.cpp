// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MusicChannel.h"

namespace kax {

void MusicChannel::restart() {
    rewindStream();
    bytesPlayed = 0;
}

bool MusicChannel::refill() {
    if (!StreamSource::refill()) return false;
    bytesPlayed += static_cast<uint32_t>(end - current);
    if (bytesPlayed < lengthLimit) return true;
    // The limit acts per frame: without a loop the frame that reaches it is not played; with one
    // it plays in full and the next refill starts at the first frame.
    if (!streamLoop) return false;
    rewindStream();
    bytesPlayed = 0;
    return true;
}

} // namespace kax
