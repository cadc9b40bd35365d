// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser calls the frames: the animation frame when paced, the event loop's next turn when not.
#include "platform/system/FrameDriver.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <utility>

namespace kax {

namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
};

Frames& frames() {
    static Frames held;
    return held;
}

void oneFrame() {
    if (frames().frame()) return;
    emscripten_cancel_main_loop();
    const int status = frames().finish();
    emscripten_force_exit(status);
}

} // namespace

int runFrames(bool paced, std::function<bool()> frame, std::function<int()> finish) {
    frames() = Frames{std::move(frame), std::move(finish)};
    emscripten_set_main_loop(&oneFrame, 0, 0);
    if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // The caller's stack is left as it is, unwound: the frames run from the browser from now on.
    emscripten_unwind_to_js_event_loop();
}

bool framesPacedOutside() {
    return true;
}

} // namespace kax
