// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edges of the frame loop: where its events and the input state come from, and where its
// shown frames go besides the screen. The window's own events are one source; a demo being
// recorded or replayed sits around them, so nothing in the loop knows whether an event is live.

#include "platform/window/Events.h"

#include <cstdint>
#include <vector>

namespace kax {

class HighscoreTable;
class KeyboardHook;
class MouseHook;
class Surface;
struct Settings;

class EventSource {
public:
    virtual ~EventSource() = default;

    // The settings and the table the run starts from, as loaded; a replay puts the recorded ones
    // in their place.
    virtual void startFrom(Settings& settings, HighscoreTable& table) {
        (void)settings;
        (void)table;
    }
    // The input is installed (the hooks hold the keys held and the pointer); the loop starts next.
    virtual void startInput(KeyboardHook& keyboard, MouseHook& mouse) {
        (void)keyboard;
        (void)mouse;
    }
    // Before a pass of the loop; false ends the run.
    virtual bool beginFrame() { return true; }
    // The pass's events in the order they happened.
    virtual const std::vector<WindowEvent>& poll() = 0;
    // The loop handles this event now.
    virtual void handling(const WindowEvent& event) { (void)event; }
    // The keys held and the pointer are read again (the focus came back, the display mode changed).
    virtual void refreshInput(KeyboardHook& keyboard, MouseHook& mouse) = 0;
    // The pass's events are handled; the loop reads its clock next.
    virtual void eventsHandled() {}
    // The pass took elapsedMs by the loop's clock.
    virtual void endFrame(uint32_t elapsedMs) { (void)elapsedMs; }
    // The window is in the background: sleeps until something happens.
    virtual void waitForEvent() = 0;
};

// The window's own events.
class WindowEventSource final : public EventSource {
public:
    explicit WindowEventSource(EventPump& pump) : pump_(pump) {}
    const std::vector<WindowEvent>& poll() override { return pump_.poll(); }
    void refreshInput(KeyboardHook& keyboard, MouseHook& mouse) override;
    void waitForEvent() override { pump_.waitForEvent(); }

private:
    EventPump& pump_;
};

// Where a shown frame goes besides the screen.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void presented(const Surface& back) = 0;
};

// The screen only.
class NoFrameSink final : public FrameSink {
public:
    void presented(const Surface&) override {}
};

} // namespace kax
