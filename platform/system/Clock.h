// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The millisecond clock of the game: unsigned 32-bit, wrapping, like the system's tick counter.
// Injectable, so tests and replays drive time themselves.

#include <cstdint>

namespace kax {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t milliseconds() = 0;
};

// Monotonic time since an arbitrary start, modulo 2^32.
class SystemClock final : public Clock {
public:
    uint32_t milliseconds() override;
};

// Time that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : now_(start) {}
    uint32_t milliseconds() override { return now_; }
    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t ms) { now_ = ms; }

private:
    uint32_t now_;
};

} // namespace kax
