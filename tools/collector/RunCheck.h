// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the collector asks of a replay: whether a run ends with the score that came with it, and
// whether its inputs look like a person's.

#include <cstdint>
#include <span>
#include <string>

namespace kax {

struct RunVerdict {
    bool accepted = false;
    std::string reason;  // why not, in English
    std::string doubt;   // accepted, but the inputs look beyond a person: why
    bool busy = false;   // not replayed: every replay slot is taken (reason says so)
    uint32_t frames = 0; // accepted: the frames up to the one the game ended in (0: not known)
};

// Checkers are called on several threads at once.
class RunChecker {
public:
    virtual ~RunChecker() = default;
    virtual RunVerdict check(std::span<const uint8_t> run, int32_t score) = 0;
};

} // namespace kax
