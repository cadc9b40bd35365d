// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop: events, then one frame of the current scene measured in real milliseconds.

#include "app/Application.h"
#include "graphics/Screenshot.h"
#include "graphics/SpriteDraw.h"
#include "platform/system/FrameDriver.h"
#include "platform/window/VirtualKeys.h"

#include <sched.h>

namespace kax {

void Application::runLoop() {
    beginLoop();
    while (running_) runOnce();
}

void Application::beginLoop() {
    firstPass_ = true;
    lastFrameTime_ = clock_->milliseconds();
}

void Application::runOnce() {
    if (framePacing_) sched_yield(); // give up the rest of the time slice, no further delay
    if (!events_->beginFrame()) {    // the events have come to an end
        running_ = false;
        return;
    }
    pumpMessages();
    firstPass_ = false;
    if (!running_) return;
    const uint32_t now = clock_->milliseconds();
    const uint32_t elapsed = now - lastFrameTime_; // modulo 2^32
    lastFrameTime_ = now;
    events_->endFrame(elapsed);
    frameUpdate(elapsed, active_);
}

void Application::pumpMessages() {
    for (const WindowEvent& event : events_->poll()) {
        if (!running_) break;
        // Close requests queued before the loop started are stale.
        if (firstPass_ && event.type == WindowEvent::CloseRequest) continue;
        handleWindowEvent(event);
    }
    if (running_) events_->eventsHandled();
}

void Application::handleWindowEvent(const WindowEvent& event) {
    events_->handling(event);
    switch (event.type) {
    case WindowEvent::FocusGained:
        active_ = true;
        lastFrameTime_ = clock_->milliseconds(); // the time in the background is no frame
        framePacer_.restart();
        sound_.resume();
        events_->refreshInput(keyboardHook_, mouseHook_);
        break;
    case WindowEvent::FocusLost:
        active_ = false;
        gamepad_.releaseAll(); // as the keys held are let go
        sound_.pause();
        // A full-screen program loses its video memory with the focus; the restore paths then run.
        if (mainWindow_.fullScreen()) display_.loseSurfaces();
        break;
    case WindowEvent::CloseRequest:
    case WindowEvent::Quit:
        running_ = false;
        break;
    case WindowEvent::KeyDown:
    case WindowEvent::KeyUp:
        pressKey(event.vk, event.type == WindowEvent::KeyDown);
        break;
    case WindowEvent::MouseMove:
        moveMouse(event.x, event.y);
        break;
    case WindowEvent::MouseButtonDown:
    case WindowEvent::MouseButtonUp:
        moveMouse(event.x, event.y);
        handleMouseButton(event.button, event.type == WindowEvent::MouseButtonDown);
        break;
    case WindowEvent::PadButtonDown:
    case WindowEvent::PadButtonUp:
        // A gamepad speaks even while the window is in the background; the game does not listen then.
        if (active_) gamepad_.onButton(event.button, event.type == WindowEvent::PadButtonDown);
        break;
    case WindowEvent::MouseWheel:
        if (Scene* scene = scenes_.current()) scene->onMouseWheel(event.y);
        break;
    case WindowEvent::PadStick:
        gamepad_.onStick(event.x, event.y);
        break;
    }
}

void Application::frameUpdate(uint32_t elapsed, bool isActive) {
    if (!isActive) {
        events_->waitForEvent(); // nothing is drawn and no clock runs in the background
        return;
    }
    display_.restoreLost();
    sound_.advanceClock(elapsed);
    uiImages_.refresh(storage_, display_);
    gamepad_.advance(elapsed);
    Scene* scene = scenes_.current();
    if (scene == nullptr) return;
    scene->update(elapsed);
    // The rest of the frame belongs to the scene that is current now; none after the closing picture.
    scene = scenes_.current();
    if (scene == nullptr) return;
    drawPointer(*scene);
    scene->drawOverPointer();
    if (screenshotRequested_) saveScreenshot();
    display_.present();
    if (framePacing_ && !framesPacedOutside()) framePacer_.afterPresent(); // the browser paces its own
    if (display_.back != nullptr) frameSink_->presented(*display_.back);
}

void Application::pressKey(uint8_t vk, bool down) {
    handleKey(vk, down);
    keyboardHook_.setKey(vk, down);
}

void Application::handleKey(uint8_t vk, bool down) {
    if (vk == VkF1) {
        if (down) mainWindow_.minimise();
        return;
    }
    if (vk == VkF2) {
        if (down) scenes_.switchScene(SceneGame);
        return;
    }
    if (vk == VkF12) {
        if (down) screenshotRequested_ = true;
        return;
    }
    // Alt+Enter: full screen or window, whatever the scene; the scene does not see the Enter.
    if (vk == VkReturn && keyboardHook_.isKeyDown(VkMenu)) {
        if (down) toggleFullScreen();
        return;
    }
    if (Scene* scene = scenes_.current()) scene->onKey(vk, down);
}

void Application::handleMouseButton(uint32_t button, bool down) {
    if (Scene* scene = scenes_.current())
        scene->onMouseButton(button, down, mouseHook_.pointerX, mouseHook_.pointerY);
}

// A move to where the pointer is already is no move.
void Application::moveMouse(int32_t x, int32_t y) {
    mouseHook_.pointerSeen = true;
    if (x == mouseHook_.pointerX && y == mouseHook_.pointerY) return;
    if (Scene* scene = scenes_.current()) scene->onMouseMove(x, y);
    mouseHook_.moveTo(x, y);
}

void Application::drawPointer(const Scene& scene) {
    const PointerFrame frame = scene.pointerFrame(mouseHook_.pointerX, mouseHook_.pointerY);
    if (frame != PointerFrameNone && display_.back != nullptr)
        drawFrameAt(*display_.back, uiImages_, 0, frame, mouseHook_.pointerX, mouseHook_.pointerY);
}

void Application::toggleFullScreen() {
    if (!mainWindow_.setFullScreen(!mainWindow_.fullScreen())) return;
    display_.fullScreen = mainWindow_.fullScreen();
    framePacer_.setRefreshRate(mainWindow_.refreshRate());
    // The pointer's place in the new mode is known only once the window system reports it: what it
    // tells now can still be the old mode's.
    events_->refreshInput(keyboardHook_, mouseHook_);
    mouseHook_.pointerSeen = false;
}

void Application::saveScreenshot() {
    screenshotRequested_ = false;
    if (display_.back != nullptr) kax::saveScreenshot(*display_.back);
}

} // namespace kax
