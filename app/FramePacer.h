// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps presented frames at least one display refresh apart. Where the presenter's vsync waits for
// the display this costs nothing; where it is not honoured (virtual and remote displays) the loop
// would otherwise draw as fast as it can and keep a core busy for frames nobody sees.

#include <cstdint>

namespace kax {

// The time the pacer measures and sleeps on; tests drive their own.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual uint64_t microseconds() = 0;
    virtual void sleepMicroseconds(uint64_t us) = 0;
};

class SteadyPacingClock final : public PacingClock {
public:
    uint64_t microseconds() override;
    void sleepMicroseconds(uint64_t us) override;
};

class FramePacer {
public:
    static constexpr uint32_t DefaultRefreshHz = 60;

    FramePacer() = default;
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // The display's refresh rate; 0 (unknown) counts as 60 Hz.
    void setRefreshRate(uint32_t hz);
    // Called when a presented frame came back: when it came back sooner than one refresh period
    // after the one before, waits out the rest of the period.
    void afterPresent();
    // The next frame is no follow-on of the last (the loop was paused): nothing to wait for.
    void restart() { havePrevious_ = false; }

    uint64_t periodMicroseconds() const { return periodUs_; }
    void setClock(PacingClock& clock) { clock_ = &clock; }

private:
    SteadyPacingClock steadyClock_;
    PacingClock* clock_ = &steadyClock_;
    uint64_t periodUs_ = 1000000 / DefaultRefreshHz;
    uint64_t previousUs_ = 0;
    bool havePrevious_ = false;
};

} // namespace kax
