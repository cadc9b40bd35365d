// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a demo as the frame loop's event source: its recorded events frame by frame, its recorded
// input states where the loop reads the input anew, and its recorded times on a clock of its own,
// at the recorded pace unless pacing is off. It sits around the window's events: what they bring
// while the demo plays is heard as the live input rule says. --replay, --timedemo, --frames-out and
// the idle hub's demo all play through it.

#include "app/Demo.h"
#include "app/EventSource.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kax {

class HighscoreTable;
struct Settings;

// What the window's events do while a demo plays.
enum class LiveInput {
    QuitOnly, // a replay: only the quit requests count; at its end the demo asks to quit
    EndsDemo, // the idle hub's demo: a key, a click, a gamepad button or a focus loss ends it at once
};

// The state a demo starts from, as the run holds it now (the random seed included); the archive's
// identity is the recorder's to add.
DemoStart demoStartOf(const Settings& settings, const HighscoreTable& table, const KeyboardHook& keyboard,
                      const MouseHook& mouse);
DemoInputState inputStateOf(const KeyboardHook& keyboard, const MouseHook& mouse);

class DemoPlayer final : public EventSource {
public:
    // The longest frame waited out at the recorded pace; a replay cuts a longer wait short (the time
    // a focus loss took), and to the idle hub's demo such a frame is damage.
    static constexpr uint32_t MaxPacedFrameMs = 1000;

    // Plays the demo the reader has opened, or the one open reads.
    DemoPlayer(EventSource& live, LiveInput liveInput, DemoReader reader = {})
        : live_(live), liveInput_(liveInput), reader_(std::move(reader)) {}

    // Reads the demo; fails with a one-line reason.
    Result<> open(const std::string& path) { return reader_.open(path); }
    const DemoStart& start() const { return reader_.start(); }
    // The run takes the demo's start: the game keys, the colour depth, the table and the random seed
    // (before the display is made), then the keys held and the pointer (once the input is installed).
    void applyStart(Settings& settings, HighscoreTable& table);
    void applyStartInput(KeyboardHook& keyboard, MouseHook& mouse);
    // Off: frames follow one another at once (a timedemo, tests).
    void setPacing(bool on) { pacing_ = on; }

    // Ends the demo from the next pass on.
    void stop() { ended_ = true; }
    // Still playing: neither at the demo's end nor ended by live input or damage.
    bool playing() const { return !ended_; }
    // Fails with why the demo ended early (damaged, cut short); done while it plays, and when it
    // ended well or by live input.
    const Result<>& status() const { return status_; }
    // The recorded time of the frame being played.
    uint32_t frameMs() const { return frame_.elapsedMs; }

    bool nextEvent(WindowEvent& event) override;
    void readInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    bool waitForEvent(uint32_t) override { return true; } // a demo goes straight on
    Clock& clock() override { return clock_; }

private:
    void beginPass();
    // Waits for the frame's recorded time, or until a live event the demo must answer is there.
    void keepPace();
    // Takes the live events waiting now as the live input rule says; true when one must be
    // answered at once.
    bool takeLive();

    EventSource& live_;
    LiveInput liveInput_;
    DemoReader reader_;
    bool pacing_ = true;
    bool ended_ = false;
    bool inPass_ = false;
    Result<> status_;
    DemoFrame frame_;
    std::vector<WindowEvent> events_;    // the pass's: the live ones kept, then the frame's
    std::vector<DemoInputState> states_; // the frame's input states, taken in order by readInput
    size_t nextEvent_ = 0, nextState_ = 0;
    ManualClock clock_;
    SystemClock wallClock_;
    bool paceStarted_ = false;
    uint32_t paceStartMs_ = 0; // when the replayed time began, on the wall clock
    uint64_t paceMs_ = 0;      // the recorded time replayed so far
};

} // namespace kax
