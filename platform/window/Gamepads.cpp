// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Gamepads.h"

#include "platform/system/Diagnostics.h"

#include <SDL.h>
#include <algorithm>

namespace kax {
namespace {

// SDL's buttons by ours.
constexpr SDL_GameControllerButton SdlButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
// The position of an entry in SdlButtons is the button number used for held bits and window
// events, and the triggers, which SDL reports as axes, are numbered straight after it. The 12
// entries therefore need PadButtonLeftTrigger to be 12. Only the count is checked here; the order
// of the entries has to be kept by hand.
static_assert(std::size(SdlButtons) == PadButtonLeftTrigger);

// A trigger counts as pressed beyond half its travel and as released below a quarter, so that a
// finger resting near the middle does not chatter.
constexpr int16_t TriggerPressed = 16384, TriggerReleased = 8192;

// The index found is the button number: SDL_CONTROLLER_BUTTON_X is third in the table and gives 2.
// A button not in the table, such as the guide button, gives -1.
int padButtonOf(uint8_t sdlButton) {
    const auto* found = std::find(std::begin(SdlButtons), std::end(SdlButtons), sdlButton);
    return found == std::end(SdlButtons) ? -1 : int(found - std::begin(SdlButtons));
}

} // namespace

bool Gamepads::open() {
    // A repeated call must not start the subsystem again: SDL counts the starts, and close() gives
    // back just one.
    if (open_) return true;
    // The game decides itself what input counts while its window is in the background; a headless
    // window never has the focus at all.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        reportDiagnostic(std::string("no gamepads: SDL_InitSubSystem(GAMECONTROLLER) failed: ") +
                         SDL_GetError());
        return false;
    }
    open_ = true;
    return true;
}

void Gamepads::close() {
    if (!open_) return;
    // The controllers are closed while the subsystem still runs, since quitting it first would
    // leave these handles dangling. No release events are written here, unlike in remove().
    for (Pad& pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    open_ = false;
}

// The pointer goes into pads_, so it holds only until the next push_back or erase. Null means that
// no open controller has this instance id.
Gamepads::Pad* Gamepads::find(int32_t instance) {
    const auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    return found == pads_.end() ? nullptr : &*found;
}

void Gamepads::add(int32_t deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        reportDiagnostic(std::string("a gamepad cannot be used: SDL_GameControllerOpen failed: ") +
                         SDL_GetError());
        return;
    }
    // The device index counts only for opening. Later events name the controller by its instance
    // id, so that is what is kept.
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (find(instance) != nullptr) { // reported twice: the start's own and the subsystem's
        // Opening an open controller again only raises SDL's reference count; this close takes the
        // extra reference back and leaves the first one working.
        SDL_GameControllerClose(controller);
        return;
    }
    Pad pad;
    pad.instance = instance;
    pad.controller = controller;
    pads_.push_back(pad);
}

void Gamepads::remove(int32_t instance, std::vector<WindowEvent>& out) {
    Pad* pad = find(instance);
    if (pad == nullptr) return;
    // Whatever is still held is released through press(), triggers included, so that no button
    // stays down after its controller has gone.
    for (uint8_t b = 0; b < PadButtonCount; ++b)
        if ((pad->held >> b & 1u) != 0) press(*pad, b, false, out);
    if (pad->stickX != 0 || pad->stickY != 0) out.push_back({WindowEvent::PadStick, 0, 0, 0, 0});
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad->controller));
    // The distance from the start of the vector is the index to erase; pad is invalid afterwards.
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

// Only a change of state makes an event, so repeated reports are dropped. With held at binary 101,
// releasing button 2 gives bit 4, which is set; the exclusive or clears it, held becomes 1 and one
// PadButtonUp goes out.
void Gamepads::press(Pad& pad, uint8_t button, bool down, std::vector<WindowEvent>& out) {
    const uint32_t bit = 1u << button;
    if (((pad.held & bit) != 0) == down) return;
    pad.held ^= bit;
    out.push_back({down ? WindowEvent::PadButtonDown : WindowEvent::PadButtonUp, 0, button});
}

// True means that the event belonged to the controllers, even when it added nothing to out, as
// with an unknown instance or an unmapped button.
bool Gamepads::translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, which is a device index; for a removed one it is the instance id.
        add(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        remove(e.cdevice.which, out);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = find(e.cbutton.which);
        // Kept as int until the sign is tested, because -1 as uint8_t would become 255.
        const int button = padButtonOf(e.cbutton.button);
        if (pad != nullptr && button >= 0)
            press(*pad, uint8_t(button), e.type == SDL_CONTROLLERBUTTONDOWN, out);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = find(e.caxis.which);
        if (pad == nullptr) return true;
        const int16_t value = e.caxis.value;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY: {
            // SDL reports one axis at a time while the window event carries both, so the other
            // axis comes from the stored value.
            int16_t& held = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->stickX : pad->stickY;
            if (held == value) return true;
            held = value;
            out.push_back({WindowEvent::PadStick, 0, 0, pad->stickX, pad->stickY});
            return true;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            const uint8_t button = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadButtonLeftTrigger
                                                                                   : PadButtonRightTrigger;
            // Between the two limits neither line acts and the state stays: 16384 presses, 10000
            // keeps it pressed, 8191 releases. press() swallows the repeats while the trigger
            // moves on.
            if (value >= TriggerPressed) press(*pad, button, true, out);
            if (value < TriggerReleased) press(*pad, button, false, out);
            return true;
        }
        default:
            return true;
        }
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYBATTERYUPDATED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true; // the raw joystick beneath a controller, and what the game does not use
    default:
        return false;
    }
}

} // namespace kax
