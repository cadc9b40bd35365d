// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FramePacer.h"

#include <chrono>
#include <thread>

namespace kax {

uint64_t SteadyPacingClock::microseconds() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count());
}

void SteadyPacingClock::sleepMicroseconds(uint64_t us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void FramePacer::setRefreshRate(uint32_t hz) {
    periodUs_ = 1000000 / (hz != 0 ? hz : DefaultRefreshHz);
}

void FramePacer::afterPresent() {
    const uint64_t now = clock_->microseconds();
    if (havePrevious_ && now - previousUs_ < periodUs_) {
        clock_->sleepMicroseconds(periodUs_ - (now - previousUs_));
        // Measured from where the frame was due, so oversleeping does not slow the frames down.
        previousUs_ += periodUs_;
    } else {
        previousUs_ = now;
    }
    havePrevious_ = true;
}

} // namespace kax
