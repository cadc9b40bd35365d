// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/InputHooks.h"

#include "platform/window/Events.h"
#include "platform/window/Window.h"

namespace kax {

// Keeps the polled input state: one bit per virtual key, and the last known pointer position.
// Installing either hook reads the present state at once.
bool KeyboardHook::install(Window& window) {
    window_ = &window;
    refresh();
    return true;
}

void KeyboardHook::remove() {
    window_ = nullptr;
}

void KeyboardHook::refresh() {
    EventPump::readKeyboardState(keyDown);
}

void KeyboardHook::setKey(uint8_t vk, bool down) {
    // Eight words of 32 bits cover all 256 codes: 0x41 (65) is bit 1 of word 2.
    if (down)
        keyDown[vk / 32] |= 1u << (vk % 32);
    else
        keyDown[vk / 32] &= ~(1u << (vk % 32));
}

bool MouseHook::install(Window& window, const EventPump& pump) {
    window_ = &window;
    pump_ = &pump;
    refresh();
    return true;
}

void MouseHook::remove() {
    window_ = nullptr;
    pump_ = nullptr;
}

void MouseHook::refresh() {
    // Both pointers are set and cleared together, so this test covers pump_ too.
    if (window_ == nullptr || !window_->isWindow()) return;
    int32_t x = 0, y = 0;
    if (pump_->readPointer(x, y)) {
        pointerX = x;
        pointerY = y;
    }
}

} // namespace kax
