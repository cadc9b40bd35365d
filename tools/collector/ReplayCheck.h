// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collector's check of a run: replayed headless with the game's own rules and the competition's
// archive, it must end, and end with the score its message claims; the aim judge says whether its
// inputs look like a person's. The game's state (its random generator among it) is one per process,
// so the replays of one process take turns.

#include "replay/RunReplay.h"
#include "tools/collector/RunCheck.h"

#include <mutex>
#include <string>

namespace kax {

class ReplayCheck final : public RunChecker {
public:
    explicit ReplayCheck(std::string archivePath, ReplayLimits limits = {})
        : archivePath_(std::move(archivePath)), limits_(limits) {}
    RunVerdict check(std::span<const uint8_t> run, int32_t score) override;
    // Why the archive cannot serve the checks (it does not open, or holds less than its directory
    // names), empty when it can: then a refused run is the run's fault, not the archive's.
    std::string archiveFault() const;
    // Why the English translation beside the archive cannot serve the checks, empty when it can:
    // without it every run played in English is refused.
    std::string translationFault() const;

private:
    std::string archivePath_;
    ReplayLimits limits_;
};

} // namespace kax
