// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game controllers, through SDL's game controller interface: each is opened when it is plugged
// in (those plugged in at the start arrive the same way) and closed when it goes. Their buttons, the
// two triggers (as buttons) and the left stick become window events; what they mean to the game is
// decided above the platform.

#include "platform/window/Events.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace kax {

class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads() { close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller subsystem; false (no gamepads) when it cannot start.
    bool open();
    // Closes every controller and the subsystem.
    void close();
    bool isOpen() const { return open_; }
    // How many controllers are open.
    size_t count() const { return pads_.size(); }

    // A controller's SDL event becomes its window events in out (a controller that goes releases
    // what it held); false for any other event.
    bool translate(const SDL_Event& event, std::vector<WindowEvent>& out);

private:
    struct Pad {
        int32_t instance = -1;
        void* controller = nullptr;
        uint32_t held = 0; // one bit per PadButton
        int16_t stickX = 0, stickY = 0;
    };
    Pad* find(int32_t instance);
    void add(int32_t deviceIndex);
    void remove(int32_t instance, std::vector<WindowEvent>& out);
    static void press(Pad& pad, uint8_t button, bool down, std::vector<WindowEvent>& out);

    std::vector<Pad> pads_;
    bool open_ = false;
};

} // namespace kax
