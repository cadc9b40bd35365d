// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunControl.h"

#include "app/FrameLoop.h"

namespace kax {

bool RunControl::fullScreen() const {
    return loop_.fullScreen();
}

void RunControl::setFullScreen(bool on) {
    if (on != loop_.fullScreen()) loop_.toggleFullScreen();
}

// The table's rows keep no runs yet.
bool RunControl::hasRun(int32_t) const {
    return false;
}

void RunControl::watchRun(int32_t) {}

} // namespace kax
