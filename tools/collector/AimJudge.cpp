// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/AimJudge.h"

#include <algorithm>

namespace kax {

namespace {

// Compares squares, which spares the root; a distance of exactly AimJudgeFarPixels is not far yet.
bool far(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int64_t dx = x0 - x1, dy = y0 - y1;
    return dx * dx + dy * dy > int64_t(AimJudgeFarPixels) * AimJudgeFarPixels;
}

// The right and bottom edges lie outside: left 10 and right 20 hold x from 10 to 19.
bool inside(const Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool onAny(const std::vector<Rect>& rects, int32_t x, int32_t y) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return inside(r, x, y); });
}

std::vector<Rect> asVector(std::span<const Rect> rects) {
    return {rects.begin(), rects.end()};
}

} // namespace

// Walks back from the newest pointer position to the first one far from the shot. With a far
// position at 900 ms, a near one at 950 and the shot at 1000, the result is 100. Without any far
// position it is the full look-back time.
uint32_t AimJudge::aimTime(uint32_t shotMs, int32_t x, int32_t y) const {
    for (auto it = recent_.rbegin(); it != recent_.rend(); ++it)
        if (far(it->x, it->y, x, y)) return shotMs - it->gameMs;
    return AimJudgeLookBackMs;
}

// The comparison is with the previous shot, hit or miss, so repeated shots at one spot count once
// at most.
bool AimJudge::newTarget(int32_t x, int32_t y) const {
    return !shotBefore_ || far(lastShotX_, lastShotY_, x, y);
}

// Frames must come in order of game time, as the ages are unsigned differences.
void AimJudge::frame(const ReplayFrame& frame) {
    for (const ReplayShot& shot : frame.shots) {
        ++shots_;
        // A hit is a shot on what was in view as it was fired, or on where it moved to in that frame.
        const bool hit =
            onAny(lastTargets_, shot.x, shot.y) || onAny(asVector(frame.targets), shot.x, shot.y);
        // The cap is needed because recent_ was last trimmed against the previous frame's time and
        // may hold older positions by now.
        if (hit && newTarget(shot.x, shot.y))
            aimTimes_.push_back(std::min(aimTime(frame.gameMs, shot.x, shot.y), AimJudgeLookBackMs));
        shotBefore_ = true;
        lastShotX_ = shot.x;
        lastShotY_ = shot.y;
    }
    // Added only after the shots are judged, so they are measured against earlier frames'
    // positions.
    recent_.push_back({frame.gameMs, frame.pointerX, frame.pointerY});
    while (!recent_.empty() && frame.gameMs - recent_.front().gameMs > AimJudgeLookBackMs)
        recent_.pop_front();
    // A copy, because the next frame's shots are tested against it.
    lastTargets_ = asVector(frame.targets);
}

AimFigures AimJudge::figures() const {
    AimFigures figures;
    figures.shots = shots_;
    // Counts only hits on a new target, not every shot that hit.
    figures.hits = uint32_t(aimTimes_.size());
    figures.quickHits = uint32_t(
        std::count_if(aimTimes_.begin(), aimTimes_.end(), [](uint32_t ms) { return ms < AimJudgeQuickMs; }));
    if (!aimTimes_.empty()) {
        std::vector<uint32_t> sorted = aimTimes_;
        // Works on a copy, as it reorders the elements. With an even count the upper middle one is
        // taken: 80, 120, 200 and 300 give 200.
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        figures.medianAimMs = sorted[sorted.size() / 2];
    }
    return figures;
}

// An empty string means no doubt. Too few hits never raise one, while a quick share of exactly
// AimJudgeDoubtfulPercent does; multiplying by 100 avoids a rounded division.
std::string AimJudge::doubt() const {
    const AimFigures f = figures();
    if (f.hits < AimJudgeMinimumHits || f.quickHits * 100 < f.hits * AimJudgeDoubtfulPercent) return {};
    return std::to_string(f.quickHits) + " of " + std::to_string(f.hits) +
           " hits of a new target came onto it within " + std::to_string(AimJudgeQuickMs) +
           " ms of the pointer being far from it (median " + std::to_string(f.medianAimMs) + " ms)";
}

} // namespace kax
