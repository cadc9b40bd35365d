// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run (the demo of one game from its first frame to its score, app/Demo.h) replayed headless with
// the game's own frame loop, input routing and scenes: no window, no sound device, nothing shown.
// The collector checks a mailed score with it; an observer sees each frame's pointer, shots and
// targets, to judge whether a person aimed.

#include "platform/display/Geometry.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace kax {

// Bounds of one replay: a run of a 90-second game has some thousands of frames and replays in a
// fraction of a second.
struct ReplayLimits {
    uint32_t maxFrames = 200000; // passes of the frame loop
    // Processor time of the replaying thread, not the wall clock: a busy machine (many replays at
    // once, other programs) must not turn an honest run into a refused one.
    uint32_t maxMs = 10000;
};

// A button pressed during the game: the mouse's, or the gamepad's that stands for one (at the
// pointer).
struct ReplayShot {
    uint8_t button = 0; // 0 left, 1 right, 2 middle
    int32_t x = 0, y = 0;
};

// What an observer is shown after each frame of the game.
struct ReplayFrame {
    uint32_t number = 0;    // from 1
    uint32_t elapsedMs = 0; // the frame's recorded time
    uint32_t gameMs = 0;    // recorded time since the game began
    int32_t pointerX = 0, pointerY = 0;
    std::span<const ReplayShot> shots; // the presses of this frame, in order
    std::span<const Rect> targets;     // on the screen after the frame: what a shot can score on
};

class ReplayObserver {
public:
    virtual ~ReplayObserver() = default;
    virtual void frame(const ReplayFrame& frame) = 0;
};

// A run whose game's time ran out and ended with its score.
struct ReplayedRun {
    int32_t score = 0;
    uint32_t frames = 0;    // frames replayed
    std::string playerName; // the run's, code page 1252
};

// Replays a run with the game's archive (an English run also with its translation beside it, as
// the game finds it). Fails with the reason, in English: a file that is no run, a run of another
// archive (the collector's key, Data.txt, may differ), a damaged run, one that does not end within
// the limits.
Result<ReplayedRun> replayRun(std::span<const uint8_t> run, const std::string& archivePath,
                              const ReplayLimits& limits = {}, ReplayObserver* observer = nullptr);

} // namespace kax
