// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundSource.h"

namespace kax {

bool SoundSource::refill() {
    if (!loop) return false;
    current = start;
    return true;
}

const uint8_t* soundEmptyWindow() {
    static const uint8_t empty[4] = {};
    return empty;
}

} // namespace kax
