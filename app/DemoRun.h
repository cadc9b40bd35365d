// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A demo recorded or replayed by the game mode (--record, --replay), with a replay's timedemo and
// frame dump. It sits at the frame loop's edges: a recording around the window's events, a replay
// as the loop's event source with its manual clock as the loop's clock and its frame dump as the
// sink for shown frames. Without demo options it adds nothing.

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/EventSource.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax {

struct RunSetup;

// Writes what the window's events do to a demo file as the loop handles them.
class DemoRecording final : public EventSource {
public:
    DemoRecording(EventSource& window, std::string path, std::vector<std::string> archiveFiles);

    void startFrom(Settings& settings, HighscoreTable& table) override;
    void startInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    const std::vector<WindowEvent>& poll() override { return window_.poll(); }
    void handling(const WindowEvent& event) override;
    void refreshInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    void endFrame(uint32_t elapsedMs) override;
    void waitForEvent() override { window_.waitForEvent(); }
    // Closes the file; false when nothing or not everything could be recorded (said on stderr).
    bool finish();

private:
    void checkWrites();

    EventSource& window_;
    std::string path_;
    std::vector<std::string> archiveFiles_;
    DemoStart start_;
    DemoWriter writer_;
    bool failed_ = false;
};

// Plays a demo back: its events in place of the window's (of which only the quit requests count),
// its recorded times on a manual clock, and its shown frames into a folder when asked.
class DemoReplay final : public EventSource, public FrameSink {
public:
    DemoReplay(EventSource& window, DemoReader reader, DemoOptions options);

    Clock& clock() { return clock_; }
    void startFrom(Settings& settings, HighscoreTable& table) override;
    void startInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    // The next recorded frame, at the recorded pace unless a timedemo; false at the end of the
    // demo or after a shown frame could not be written.
    bool beginFrame() override;
    const std::vector<WindowEvent>& poll() override;
    void refreshInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    void eventsHandled() override { clock_.advance(frame_.elapsedMs); }
    void waitForEvent() override {} // a replay goes straight on
    void presented(const Surface& back) override;
    // Reports the end of the demo and the timedemo's figures; false when a frame was not written.
    bool finish();

private:
    EventSource& window_;
    DemoReader reader_;
    DemoOptions options_;
    DemoFrame frame_;
    std::vector<WindowEvent> events_;
    std::vector<DemoInputState> states_; // the frame's input states, taken in order by refreshInput
    size_t nextState_ = 0;
    ManualClock clock_;
    SystemClock wallClock_;
    uint32_t firstWallMs_ = 0;
    uint32_t paceStartMs_ = 0; // when the replayed time began, on the wall clock
    uint64_t paceMs_ = 0;      // the recorded time replayed so far
    uint32_t presentedFrames_ = 0;
    bool failed_ = false;
};

// The demo of a run, or none.
class DemoRun {
public:
    explicit DemoRun(DemoOptions options = {}) : options_(std::move(options)) {}

    // Opens the demo to replay, checks it against the archive files (the archive and, in English,
    // its translation) and creates the folder for its frames; false with a one-line reason.
    bool prepare(const std::vector<std::string>& archiveFiles, std::string& error);
    // Puts the demo at the run's edges, around the window's events. A replay's settings store
    // writes nothing when it is the player's own file; a file named with --settings is written as
    // the game writes it.
    void setUp(RunSetup& setup, EventSource& windowEvents);
    // Closes a recording, reports a replay's end; false when the demo failed (said on stderr).
    bool finish();

private:
    DemoOptions options_;
    std::vector<std::string> archiveFiles_;
    DemoReader reader_;
    std::unique_ptr<DemoRecording> recording_;
    std::unique_ptr<DemoReplay> replay_;
};

} // namespace kax
