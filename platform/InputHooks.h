#pragma once
// The keyboard and mouse state the game polls (keys down, pointer position), fed from the window's
// events, and one callback per event through which the Application routes it to the current scene.
// The callback runs first, then the state changes, as the game expects.

#include <cstdint>

namespace kax {

class EventPump;
class Window;

class KeyboardHook {
public:
    using KeyCallback = void (*)(void* context, uint8_t vk, bool down);

    // Starts tracking the window's keys; the keys already held count as down.
    bool install(Window& window);
    void remove();
    // Re-reads which keys are down (the focus came back).
    void refresh();
    bool isKeyDown(uint8_t vk) const { return (keyDown[vk / 32] >> (vk % 32) & 1u) != 0; }
    void setCallback(KeyCallback callback, void* context);

    // One key event from the window, auto-repeat presses included.
    void onKeyEvent(uint8_t vk, bool down);

    uint32_t keyDown[8] = {};

private:
    Window* window_ = nullptr;
    KeyCallback callback_ = [](void*, uint8_t, bool) {};
    void* context_ = nullptr;
};

class MouseHook {
public:
    using ButtonCallback = void (*)(void* context, uint32_t button, bool down);
    using MoveCallback = void (*)(void* context, int32_t x, int32_t y);

    bool install(Window& window, const EventPump& pump);
    void remove();
    // Re-reads the pointer position.
    void refresh();
    bool isInstalled() const { return window_ != nullptr; }
    void setCallbacks(ButtonCallback button, MoveCallback move, void* context);

    void onMove(int32_t x, int32_t y);
    void onButton(uint32_t button, bool down);

    // Game coordinates; the middle of the screen until the first report.
    int32_t pointerX = 320;
    int32_t pointerY = 240;

private:
    Window* window_ = nullptr;
    const EventPump* pump_ = nullptr;
    ButtonCallback buttonCallback_ = [](void*, uint32_t, bool) {};
    MoveCallback moveCallback_ = [](void*, int32_t, int32_t) {};
    void* context_ = nullptr;
};

} // namespace kax
