// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a replayed game was aimed by a hand. Shots faster than the gun reloads cannot happen at
// all; what a hand cannot do, though a program can, is to bring the pointer onto target after
// target at once. For every shot that lands on a target the judge measures the aim time: how long
// before the shot the pointer was last far from the point it shot at. A person needs a few hundred
// milliseconds to move onto a target and rarely less than 100; a run whose hits nearly all came
// within 100 ms is doubtful.

#include "replay/RunReplay.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kax {

// The rule's figures, for the collector's reason and for measuring it.
constexpr int32_t AimJudgeFarPixels = 40;        // farther from the shot than this is "far"
constexpr uint32_t AimJudgeQuickMs = 100;        // an aim time below this is beyond a person
constexpr uint32_t AimJudgeLookBackMs = 1000;    // an aim time is at most this
constexpr uint32_t AimJudgeMinimumHits = 10;     // fewer hits tell nothing
constexpr uint32_t AimJudgeDoubtfulPercent = 80; // of the hits quick: doubtful

struct AimFigures {
    uint32_t shots = 0;
    uint32_t hits = 0;      // of new targets
    uint32_t quickHits = 0; // of them aimed within AimJudgeQuickMs
    uint32_t medianAimMs = 0;
};

class AimJudge final : public ReplayObserver {
public:
    void frame(const ReplayFrame& frame) override;

    AimFigures figures() const;
    // Why the aim looks beyond a person; empty when it does not.
    std::string doubt() const;

private:
    struct Sample {
        uint32_t gameMs;
        int32_t x, y;
    };
    uint32_t aimTime(uint32_t shotMs, int32_t x, int32_t y) const;
    bool newTarget(int32_t x, int32_t y) const;

    std::deque<Sample> recent_; // the pointer in the frames of the last second
    std::vector<Rect> lastTargets_;
    std::vector<uint32_t> aimTimes_;
    uint32_t shots_ = 0;
    bool shotBefore_ = false;
    int32_t lastShotX_ = 0, lastShotY_ = 0;
};

} // namespace kax
