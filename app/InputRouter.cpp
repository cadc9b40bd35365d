// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InputRouter.h"

#include "platform/window/InputHooks.h"
#include "platform/window/VirtualKeys.h"

namespace kax {

// Hands input events to the current scene and keeps the keyboard and mouse state that is polled in
// step with them. Gamepad events go to gamepad_, which calls back into this object as its target,
// so a pad button that stands for a key takes the same path through key as a real one. With no
// current scene, the hook state still changes.
InputRouter::InputRouter(SceneDirector& scenes, KeyboardHook& keyboard, MouseHook& mouse,
                         ProgramKeys& programKeys, const std::array<uint8_t, 3>& gameKeys)
    : scenes_(scenes), keyboard_(keyboard), mouse_(mouse), programKeys_(programKeys),
      gamepad_(*this, gameKeys) {}

void InputRouter::key(uint8_t vk, bool down) {
    // setKey comes last, for program keys too, so a scene that polls the hook within onKey does
    // not yet find this event there.
    if (!programKey(vk, down))
        if (Scene* scene = scenes_.current()) scene->onKey(vk, down);
    keyboard_.setKey(vk, down);
}

bool InputRouter::programKey(uint8_t vk, bool down) {
    if (vk == VkF1) {
        if (down) programKeys_.minimise();
        // True for the release as well, so the scene sees neither half of the key.
        return true;
    }
    if (vk == VkF2) {
        if (down) scenes_.switchScene(SceneGame);
        return true;
    }
    if (vk == VkF12) {
        if (down) programKeys_.screenshot();
        return true;
    }
    // Alt+Enter: full screen or window, whatever the scene; the scene does not see the Enter.
    if (vk == VkReturn && keyboard_.isKeyDown(VkMenu)) {
        if (down) programKeys_.toggleFullScreen();
        return true;
    }
    return false;
}

void InputRouter::movePointer(int32_t x, int32_t y) {
    // Set before the early return: a pointer that left and came back to the same spot must count
    // as seen again.
    mouse_.pointerSeen = true;
    if (x == mouse_.pointerX && y == mouse_.pointerY) return;
    if (Scene* scene = scenes_.current()) scene->onMouseMove(x, y);
    mouse_.moveTo(x, y);
}

void InputRouter::placePointer(int32_t x, int32_t y) {
    mouse_.moveTo(x, y);
}

void InputRouter::pointerLeft() {
    mouse_.pointerSeen = false;
}

void InputRouter::mouseButton(uint32_t button, bool down) {
    if (Scene* scene = scenes_.current())
        scene->onMouseButton(button, down, mouse_.pointerX, mouse_.pointerY);
}

void InputRouter::mouseWheel(int32_t notches) {
    if (Scene* scene = scenes_.current()) scene->onMouseWheel(notches);
}

void InputRouter::padButton(uint8_t button, bool down) {
    gamepad_.onButton(button, down);
}

void InputRouter::padStick(int32_t x, int32_t y) {
    gamepad_.onStick(x, y);
}

void InputRouter::padPointer(int32_t& x, int32_t& y) const {
    x = mouse_.pointerX;
    y = mouse_.pointerY;
}

bool InputRouter::padSceneButton(uint8_t button, bool down) {
    Scene* scene = scenes_.current();
    // False without a scene, which lets GamepadControls fall back to the button's mapped meaning.
    return scene != nullptr && scene->onPadButton(button, down);
}

} // namespace kax
