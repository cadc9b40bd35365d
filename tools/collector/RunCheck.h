// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the collector asks of a replay: whether a run ends with the score that came with it, and
// whether its inputs look like a person's.

#include "platform/system/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace kax {

// A run that replayed to the score that came with it.
struct AcceptedRun {
    std::string doubt;   // the inputs look beyond a person: why; empty when they do not
    uint32_t frames = 0; // the frames up to the one the game ended in (0: not known)
};

struct RunVerdict {
    Result<AcceptedRun> accepted = Failure{}; // or why not, in English
    bool busy = false; // not replayed: every replay slot is taken (the failure says so)
};

// Checkers are called on several threads at once.
class RunChecker {
public:
    virtual ~RunChecker() = default;
    virtual RunVerdict check(std::span<const uint8_t> run, int32_t score) = 0;
};

} // namespace kax
