/*
 * Keeps a polled copy of the keyboard and pointer state and passes each input event on to one
 * registered callback. Installing takes a first snapshot through EventPump; after that the event
 * handlers keep the copy current, and refresh replaces it with a new reading. Removing a hook
 * drops its window but leaves the last state and the callbacks in place.
 */
#include "platform/InputHooks.h"

#include "platform/Events.h"
#include "platform/Window.h"

namespace kax {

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

void KeyboardHook::setCallback(KeyCallback callback, void* context) {
    callback_ = callback;
    context_ = context;
}

void KeyboardHook::onKeyEvent(uint8_t vk, bool down) {
    // During the callback isKeyDown still gives the state before this event, so a press of a key
    // already down can be recognised as auto-repeat. Key 65 is bit 1 of word 2.
    callback_(context_, vk, down);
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
    // Also guards pump_, which is set and cleared together with window_.
    if (window_ == nullptr || !window_->isWindow()) return;
    int32_t x = 0, y = 0;
    if (pump_->readPointer(x, y)) {
        pointerX = x;
        pointerY = y;
    }
}

void MouseHook::setCallbacks(ButtonCallback button, MoveCallback move, void* context) {
    buttonCallback_ = button;
    moveCallback_ = move;
    context_ = context;
}

void MouseHook::onMove(int32_t x, int32_t y) {
    // A report of an unchanged position makes no callback.
    if (x != pointerX || y != pointerY) moveCallback_(context_, x, y);
    pointerX = x;
    pointerY = y;
}

void MouseHook::onButton(uint32_t button, bool down) {
    buttonCallback_(context_, button, down);
}

} // namespace kax
