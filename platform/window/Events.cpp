// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Events.h"

#include "platform/system/FrameDriver.h"
#include "platform/window/Gamepads.h"
#include "platform/window/PictureMapping.h"
#include "platform/window/VirtualKeys.h"

#include <SDL.h>
#include <algorithm>
#include <utility>

namespace kax {

// Turns SDL's event queue into batches of WindowEvent. poll drains the queue, and translate offers
// each SDL event to the gamepads before mapping window, key and mouse events itself. Quit requests
// and injected events travel through the same queue as one registered event type, told apart by
// the user code, so they keep their order among real input; unqueued_ catches those SDL refuses.
// waitForEvent may hold one event back, which the next poll handles first. Each finished batch
// then loses the key releases that precede its last focus loss.
void dropReleasesBeforeFocusLoss(std::vector<WindowEvent>& events) {
    // Searching backwards finds the last loss, so releases before an earlier loss in the batch go
    // too.
    auto lastLoss = std::find_if(events.rbegin(), events.rend(),
                                 [](const WindowEvent& e) { return e.type == WindowEvent::FocusLost; });
    if (lastLoss == events.rend()) return;
    auto end = lastLoss.base(); // one past the focus loss
    // Releases after the loss stay and the order is kept: KeyUp, FocusLost, KeyUp becomes
    // FocusLost, KeyUp.
    auto kept = std::remove_if(events.begin(), end,
                               [](const WindowEvent& e) { return e.type == WindowEvent::KeyUp; });
    events.erase(kept, end);
}

// The one event type reserved here serves both postQuit and inject. pending_ is on the heap
// because the header only declares SDL_Event without its size.
EventPump::EventPump() : gamepads_(std::make_unique<Gamepads>()), pending_(std::make_unique<SDL_Event>()) {
    quitEventType_ = SDL_RegisterEvents(1);
}

// Defined here, where Gamepads and SDL_Event are complete types, as unique_ptr needs to delete
// them.
EventPump::~EventPump() = default;

bool EventPump::openGamepads() {
    return gamepads_->open();
}

void EventPump::closeGamepads() {
    gamepads_->close();
}

namespace {

// SDL gives pointer positions in window pixels; the game wants them in its own.
void mapToGame(uint32_t windowId, int32_t& x, int32_t& y) {
    windowToFrame(SDL_GetWindowFromID(windowId), x, y);
}

// A motion without relative motion is SDL's first report of the pointer over the window (after it
// entered, or the window appeared or changed under it); the one to where the pointer was put back is
// the program's. Neither is the player's.
bool isPlayersMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.xrel == 0 && motion.yrel == 0) return false;
    return !isPutBackMotion(SDL_GetWindowFromID(motion.windowID), motion.x, motion.y);
}

} // namespace

void EventPump::translate(const void* raw) {
    const auto& e = *static_cast<const SDL_Event*>(raw);
    if (gamepads_->translate(e, events_)) return;
    WindowEvent out{WindowEvent::Quit};
    switch (e.type) {
    case SDL_QUIT:
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            out.type = WindowEvent::FocusGained;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            out.type = WindowEvent::FocusLost;
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            out.type = WindowEvent::CloseRequest;
        else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
            out.type = WindowEvent::PointerLeft;
        else
            return;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? WindowEvent::KeyDown : WindowEvent::KeyUp;
        out.vk = virtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (out.vk == VkNone) return;
        break;
    case SDL_MOUSEMOTION:
        out.type = isPlayersMotion(e.motion) ? WindowEvent::MouseMove : WindowEvent::PointerPlaced;
        out.x = e.motion.x;
        out.y = e.motion.y;
        mapToGame(e.motion.windowID, out.x, out.y);
        break;
    case SDL_MOUSEWHEEL:
        out.type = WindowEvent::MouseWheel;
        out.y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (out.y == 0) return; // a sideways turn
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::MouseButtonDown : WindowEvent::MouseButtonUp;
        if (e.button.button == SDL_BUTTON_LEFT)
            out.button = 0;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            out.button = 1;
        else if (e.button.button == SDL_BUTTON_MIDDLE)
            out.button = 2;
        else
            return;
        out.x = e.button.x;
        out.y = e.button.y;
        mapToGame(e.button.windowID, out.x, out.y);
        break;
    default:
        if (e.type != quitEventType_) return;
        break;
    }
    events_.push_back(out);
}

const std::vector<WindowEvent>& EventPump::poll() {
    events_.clear();
    SDL_Event e;
    bool havePending = hasPending_;
    hasPending_ = false;
    const bool askWindowSystem = !std::exchange(deferWindowSystem_, false);
    auto next = [&] {
        return askWindowSystem ? SDL_PollEvent(&e) != 0
                               : SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    };
    while (havePending || next()) {
        if (havePending) {
            e = *pending_;
            havePending = false;
        }
        // Injected events take their place in the queue when SDL reaches them.
        if (e.type == quitEventType_ && e.user.code == 1) {
            if (!injected_.empty()) {
                events_.push_back(injected_.front());
                injected_.erase(injected_.begin());
            }
            continue;
        }
        translate(&e);
    }
    // What SDL's queue would not take comes after everything it holds.
    events_.insert(events_.end(), unqueued_.begin(), unqueued_.end());
    unqueued_.clear();
    dropReleasesBeforeFocusLoss(events_);
    return events_;
}

// Waiting with a null event misbehaves in SDL 2.26 (events pushed afterwards can go missing), so the
// event is taken and kept for the next poll, where it is the oldest.
// In the browser a wait would hold up the page: the next animation frame looks again.
bool EventPump::waitForEvent(uint32_t timeoutMs) {
    if (hasPending_ || !unqueued_.empty()) return true;
    if (framesPacedOutside()) timeoutMs = 0;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::min<uint32_t>(timeoutMs, INT32_MAX))) == 0) return false;
    *pending_ = e;
    hasPending_ = true;
    return true;
}

void EventPump::postQuit() {
    SDL_Event e{};
    e.type = quitEventType_;
    e.user.code = 0;
    if (SDL_PushEvent(&e) != 1) unqueued_.push_back({WindowEvent::Quit}); // SDL's queue is full or gone
}

void EventPump::inject(const WindowEvent& event) {
    // Stored before its marker is pushed, so the marker cannot be reached without an event to go
    // with it.
    injected_.push_back(event);
    SDL_Event e{};
    e.type = quitEventType_;
    e.user.code = 1;
    if (SDL_PushEvent(&e) != 1) {
        // Without a marker the event would stay in injected_ and be paired with a later one's
        // marker. It is still the newest entry, so it is moved from the back.
        unqueued_.push_back(injected_.back());
        injected_.pop_back();
    }
}

// Reads SDL's own key table, which is brought up to date as SDL processes events. Virtual key 65,
// for example, sets bit 1 of word 2.
void EventPump::readKeyboardState(uint32_t keyDown[8]) {
    std::fill(keyDown, keyDown + 8, 0u);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
        if (state[sc] == 0) continue;
        // Uses the same mapping as translate, going through the current layout, so these bits
        // agree with the key events.
        const uint8_t vk = virtualKeyFromSdl(SDL_GetKeyFromScancode(SDL_Scancode(sc)), sc);
        if (vk != VkNone) keyDown[vk / 32] |= 1u << (vk % 32);
    }
}

bool EventPump::readPointer(int32_t& x, int32_t& y) const {
    // SDL gives null when the pointer is over none of the program's windows; x and y are then left
    // untouched.
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr) return false;
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    x = wx;
    y = wy;
    windowToFrame(window, x, y);
    return true;
}

} // namespace kax
