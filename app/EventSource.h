// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the frame loop's input comes from: the next event, the keys held and the pointer when the
// loop reads them anew, and the clock. The window is one source; a demo's player is another, so
// nothing in the loop knows whether an event is live.

#include "platform/system/Clock.h"
#include "platform/window/Events.h"

#include <cstdint>
#include <vector>

namespace kax {

class KeyboardHook;
class MouseHook;

class EventSource {
public:
    virtual ~EventSource() = default;

    // The next event of this pass of the loop, in the order they happened; false when the pass has
    // none left (the call after that begins the next pass).
    virtual bool nextEvent(WindowEvent& event) = 0;
    // The keys held and the pointer, read anew (the focus came back, the display mode changed).
    virtual void readInput(KeyboardHook& keyboard, MouseHook& mouse) = 0;
    // Sleeps until an event is there, at most timeoutMs; true when one is.
    virtual bool waitForEvent(uint32_t timeoutMs) = 0;
    // The loop's time.
    virtual Clock& clock() = 0;
};

// The window's own events, on the run's clock.
class WindowEventSource final : public EventSource {
public:
    explicit WindowEventSource(EventPump& pump) : pump_(pump) {}
    void setClock(Clock& clock) { clock_ = &clock; }

    bool nextEvent(WindowEvent& event) override;
    void readInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    bool waitForEvent(uint32_t timeoutMs) override { return pump_.waitForEvent(timeoutMs); }
    Clock& clock() override { return *clock_; }

private:
    EventPump& pump_;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
    const std::vector<WindowEvent>* batch_ = nullptr; // the pass's events, taken from the pump at once
    size_t next_ = 0;
};

} // namespace kax
