// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game playing by itself while nobody is at it. Around the window's events of a player's run:
// after IdleMs of active frames without input in the hub's start state, a recorded game
// (kax-attract.dem beside the archive) plays from the hub with its own recorded events, and the
// loop's clock gives the demo's recorded times meanwhile, so it plays as it was recorded. Any key,
// click or gamepad button ends it at once; the player's other input is not heard while it plays.

#include "app/Demo.h"
#include "app/EventSource.h"
#include "platform/system/Clock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

// The demo's file name, beside the archive.
inline constexpr const char* AttractDemoFile = "kax-attract.dem";

// What the demo needs of the run around it.
class AttractHost {
public:
    virtual ~AttractHost() = default;
    // The hub shows its start (the only place the demo starts from).
    virtual bool hubAtStart() const = 0;
    virtual bool inGame() const = 0;
    // The demo begins from its start: the run takes what it recorded (keys, seed, input) and is
    // silent; at its end the run is back in the hub as it was.
    virtual void demoBegins(const DemoStart& start) = 0;
    virtual void demoEnds() = 0;
};

class AttractMode final : public EventSource {
public:
    static constexpr uint32_t IdleMs = 30000;

    explicit AttractMode(EventSource& window) : window_(window) {}
    // The run's own clock, of which this makes the loop's.
    void setBaseClock(Clock& base) { clock_.setBase(base); }
    void setHost(AttractHost& host) { host_ = &host; }
    // Off: the demo's frames follow one another without waiting for their recorded times.
    void setPacing(bool on) { pacing_ = on; }

    // The demo to play, checked against the archive it plays with; false with the reason when it
    // cannot be played (the hub then waits without it).
    bool load(const std::string& demoPath, const std::string& archivePath, std::string& error);
    bool available() const { return available_; }
    bool playing() const { return playing_; }
    // The loop's clock: the run's own, but the demo's recorded times while it plays.
    Clock& clock() { return clock_; }

    // Whether an event is someone at the game: it starts the idle time anew.
    static bool isInput(const WindowEvent& event);
    // A live event that ends the demo: a key, a click or a gamepad button going down.
    static bool endsDemo(const WindowEvent& event);

    bool beginFrame() override;
    const std::vector<WindowEvent>& poll() override;
    void handling(const WindowEvent& event) override { window_.handling(event); }
    void refreshInput(KeyboardHook& keyboard, MouseHook& mouse) override {
        window_.refreshInput(keyboard, mouse);
    }
    void eventsHandled() override;
    void endFrame(uint32_t elapsedMs) override;
    void waitForEvent() override { window_.waitForEvent(); }

private:
    // The run's clock, held still while the demo plays and moved on by its frames; afterwards it
    // goes on from there with the run's.
    class AttractClock final : public Clock {
    public:
        void setBase(Clock& base) {
            base_ = &base;
            offset_ = 0;
            held_ = false;
        }
        uint32_t milliseconds() override { return held_ ? now_ : base_->milliseconds() - offset_; }
        void hold() {
            now_ = milliseconds();
            held_ = true;
        }
        void advance(uint32_t ms) { now_ += ms; }
        void release() {
            offset_ = base_->milliseconds() - now_;
            held_ = false;
        }

    private:
        Clock* base_ = &system_;
        SystemClock system_;
        uint32_t offset_ = 0;
        uint32_t now_ = 0;
        bool held_ = false;
    };

    void begin();
    void end();

    EventSource& window_;
    AttractClock clock_;
    AttractHost* host_ = nullptr;
    std::string path_;
    DemoReader reader_;
    DemoFrame frame_; // the demo's next frame
    std::vector<WindowEvent> events_;
    SystemClock wallClock_;
    uint32_t frameWallMs_ = 0; // when the frame before began, on the wall clock
    bool pacing_ = true;
    bool available_ = false;
    bool playing_ = false;
    bool reachedGame_ = false;
    uint32_t idleMs_ = 0;
};

} // namespace kax
