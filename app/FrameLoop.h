// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame loop: each pass takes the events waiting from the event source (recording them where
// a demo is being recorded), then runs one frame of the current scene on the milliseconds the
// source's clock measured since the pass before, and shows it.

#include "app/Demo.h"
#include "app/EventSource.h"
#include "app/FramePacer.h"
#include "app/InputRouter.h"

#include <cstdint>
#include <vector>

namespace kax {

class DisplayDevice;
class GameSound;
class ImageSet;
class SceneDirector;
class StorageArchive;
class Surface;
class Window;

// Where a shown frame goes besides the screen.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void presented(const Surface& back) = 0;
};

// What the loop works on; all of it is the run's and outlives the loop.
struct FrameLoopParts {
    Window& window;
    DisplayDevice& display;
    GameSound& sound;
    ImageSet& pointerImages; // the "GameUi" sheet
    StorageArchive& storage;
    SceneDirector& scenes;
    KeyboardHook& keyboard;
    MouseHook& mouse;
    const std::array<uint8_t, 3>& gameKeys;
};

class FrameLoop final : private ProgramKeys {
public:
    explicit FrameLoop(const FrameLoopParts& parts);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void setEvents(EventSource& events) { events_ = &events; }
    void setFrameSink(FrameSink* frames) { frames_ = frames; }
    // Off: frames as fast as they are drawn (a timedemo).
    void setPacing(bool on) { pacing_ = on; }
    // Everything the loop takes in from here on also goes into the writer.
    void record(DemoWriter& writer) { recordings_.push_back(&writer); }
    void stopRecording(DemoWriter& writer) { std::erase(recordings_, &writer); }
    FramePacer& pacer() { return pacer_; }
    InputRouter& input() { return input_; }

    // The window is made: the loop may run, and the window counts as having the focus (a headless
    // window never reports it).
    void start() { running_ = active_ = true; }
    // The first pass comes next (run does this itself).
    void begin();
    // One pass: the waiting events, then (unless one stopped the loop) one frame.
    void runOnce();
    // Passes until the loop stops.
    void run();
    bool running() const { return running_; }
    bool active() const { return active_; }
    bool fullScreen() const;
    // Full screen or a window, as Alt+Enter and the browser page's button switch it.
    void toggleFullScreen() override;

private:
    void takeEvents();
    void handle(const WindowEvent& event);
    // The keys held and the pointer read anew from the source, and recorded.
    void readInput();
    void frame(uint32_t elapsedMs);
    void drawPointer(const Scene& scene);

    void minimise() override;
    void screenshot() override { screenshotRequested_ = true; }

    FrameLoopParts parts_;
    InputRouter input_;
    EventSource* events_ = nullptr;
    FrameSink* frames_ = nullptr;
    std::vector<DemoWriter*> recordings_;
    // Frames at most one per display refresh; off for runs that measure how fast frames are drawn.
    FramePacer pacer_;
    bool pacing_ = true;
    bool running_ = false;
    bool active_ = false;
    bool firstPass_ = false;
    uint32_t lastFrameTime_ = 0;
    bool screenshotRequested_ = false;
};

} // namespace kax
