// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/FrameDriver.h"

namespace kax {

int runFrames(bool, std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

bool framesPacedOutside() {
    return false;
}

} // namespace kax
