// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundSource.h"

namespace kax {

namespace {
// Shows a source's PCM as one window and, when looping, replays it from its start; EmptyWindow
// keeps the pointers from show non-null even without samples.
const uint8_t EmptyWindow[4] = {};
}

void SoundWindow::show(std::span<const uint8_t> pcm) {
    start = current = pcm.empty() ? EmptyWindow : pcm.data();
    end = current + pcm.size();
}

void SoundSource::restart(SoundWindow& window) {
    window.show(pcm_);
}

bool SoundSource::refill(SoundWindow& window, bool loop) {
    if (!loop) return false;
    window.current = window.start;
    return true;
}

} // namespace kax
