// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message queue of the game window: SDL events become the few window messages the frame loop
// and the input hooks expect, in the order they happened.

#include "platform/system/WindowEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;

namespace kax {
class Gamepads;
}

namespace kax {

// Drops the key releases that SDL makes up for held keys when the window loses the focus: they come
// in the same batch just before the focus loss, and the game acts on releases. The key state is
// re-read when the focus comes back instead.
void dropReleasesBeforeFocusLoss(std::vector<WindowEvent>& events);

class EventPump {
public:
    EventPump();
    ~EventPump();

    // Every event waiting now, translated; the vector is reused from call to call.
    const std::vector<WindowEvent>& poll();
    // The next poll takes only the events queued already; what the window system sent meanwhile
    // waits for the poll after. The game's first frame goes to the screen before a new window's
    // first events are handled, as it would in a program that draws as soon as its window is made.
    void deferWindowSystem() { deferWindowSystem_ = true; }
    // Sleeps until an event arrives, at most timeoutMs, without taking it from the queue; true when
    // one is there.
    bool waitForEvent(uint32_t timeoutMs);
    // Posts the program's quit request; poll reports it as Quit after what is queued already.
    void postQuit();
    // Starts taking gamepads (after the window is made); false when SDL cannot offer them.
    bool openGamepads();
    void closeGamepads();
    // Adds an event as if it came from the window system (tests, replays).
    void inject(const WindowEvent& event);

    // The keys that are down now, as one bit per virtual key (bit k % 32 of word k / 32).
    static void readKeyboardState(uint32_t keyDown[8]);
    // The pointer now, in game coordinates; false when the pointer is unknown.
    bool readPointer(int32_t& x, int32_t& y) const;

private:
    void translate(const void* sdlEvent);

    std::unique_ptr<Gamepads> gamepads_;
    std::vector<WindowEvent> events_;
    std::vector<WindowEvent> injected_;
    std::vector<WindowEvent> unqueued_; // posted or injected when SDL's queue could not take them
    uint32_t quitEventType_ = 0;
    std::unique_ptr<SDL_Event> pending_; // the event waitForEvent took
    bool hasPending_ = false;
    bool deferWindowSystem_ = false;
};

} // namespace kax
