// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FrameLoop.h"

#include "app/DemoPlayer.h"
#include "app/SceneDirector.h"
#include "graphics/DisplayDevice.h"
#include "graphics/ImageSet.h"
#include "graphics/Screenshot.h"
#include "graphics/SpriteDraw.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/FrameDriver.h"
#include "platform/window/InputHooks.h"
#include "platform/window/Window.h"
#include "sound/GameSound.h"

#include <sched.h>

namespace kax {
namespace {

// How long the loop sleeps at a time while the window is in the background.
constexpr uint32_t BackgroundWaitMs = 100;

// Close and quit requests belong to this run, not to the demo of it.
bool isRecorded(const WindowEvent& event) {
    return event.type != WindowEvent::CloseRequest && event.type != WindowEvent::Quit;
}

} // namespace

FrameLoop::FrameLoop(const FrameLoopParts& parts)
    : parts_(parts), input_(parts.scenes, parts.keyboard, parts.mouse, *this, parts.gameKeys) {}

void FrameLoop::run() {
    begin();
    while (running_) runOnce();
}

void FrameLoop::begin() {
    firstPass_ = true;
    lastFrameTime_ = events_->clock().milliseconds();
}

void FrameLoop::runOnce() {
    if (pacing_) sched_yield(); // give up the rest of the time slice, no further delay
    takeEvents();
    firstPass_ = false;
    if (!running_) return;
    const uint32_t now = events_->clock().milliseconds();
    const uint32_t elapsed = now - lastFrameTime_; // modulo 2^32
    lastFrameTime_ = now;
    for (DemoWriter* recording : recordings_) recording->endFrame(elapsed);
    frame(elapsed);
}

void FrameLoop::takeEvents() {
    WindowEvent event{WindowEvent::Quit};
    while (running_ && events_->nextEvent(event)) {
        for (DemoWriter* recording : recordings_)
            if (isRecorded(event)) recording->event(event);
        // Close requests queued before the loop started are stale.
        if (firstPass_ && event.type == WindowEvent::CloseRequest) continue;
        handle(event);
    }
}

void FrameLoop::readInput() {
    events_->readInput(parts_.keyboard, parts_.mouse);
    if (recordings_.empty()) return;
    const DemoInputState state = inputStateOf(parts_.keyboard, parts_.mouse);
    for (DemoWriter* recording : recordings_) recording->inputState(state); // replayed where it is read
}

void FrameLoop::handle(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::FocusGained:
        active_ = true;
        lastFrameTime_ = events_->clock().milliseconds(); // the time in the background is no frame
        pacer_.restart();
        parts_.sound.resume();
        readInput();
        break;
    case WindowEvent::FocusLost:
        active_ = false;
        input_.releasePad(); // as the keys held are let go
        parts_.sound.pause();
        // A full-screen program loses its video memory with the focus; the restore paths then run.
        if (parts_.window.fullScreen()) parts_.display.loseSurfaces();
        break;
    case WindowEvent::CloseRequest:
    case WindowEvent::Quit:
        running_ = false;
        break;
    case WindowEvent::KeyDown:
    case WindowEvent::KeyUp:
        input_.key(event.vk, event.type == WindowEvent::KeyDown);
        break;
    case WindowEvent::MouseMove:
        input_.movePointer(event.x, event.y);
        break;
    case WindowEvent::MouseButtonDown:
    case WindowEvent::MouseButtonUp:
        input_.movePointer(event.x, event.y);
        input_.mouseButton(event.button, event.type == WindowEvent::MouseButtonDown);
        break;
    case WindowEvent::PadButtonDown:
    case WindowEvent::PadButtonUp:
        // A gamepad speaks even while the window is in the background; the game does not listen then.
        if (active_) input_.padButton(event.button, event.type == WindowEvent::PadButtonDown);
        break;
    case WindowEvent::MouseWheel:
        input_.mouseWheel(event.y);
        break;
    case WindowEvent::PadStick:
        input_.padStick(event.x, event.y);
        break;
    case WindowEvent::PointerLeft:
        input_.pointerLeft();
        break;
    case WindowEvent::PointerPlaced:
        input_.placePointer(event.x, event.y);
        break;
    }
}

void FrameLoop::frame(uint32_t elapsed) {
    if (!active_) {
        events_->waitForEvent(BackgroundWaitMs); // nothing is drawn and no clock runs in the background
        return;
    }
    DisplayDevice& display = parts_.display;
    display.restoreLost();
    parts_.sound.advanceClock(elapsed);
    parts_.pointerImages.refresh(parts_.storage, display);
    input_.advance(elapsed);
    Scene* scene = parts_.scenes.current();
    if (scene == nullptr) return;
    scene->update(elapsed);
    // The rest of the frame belongs to the scene that is current now; none after the closing picture.
    scene = parts_.scenes.current();
    if (scene == nullptr) return;
    drawPointer(*scene);
    scene->drawOverPointer();
    if (screenshotRequested_ && display.back != nullptr)
        if (Result<std::string> saved = saveScreenshot(*display.back); !saved)
            reportDiagnostic("screenshot not saved: " + saved.reason());
    screenshotRequested_ = false;
    display.present();
    if (pacing_ && !framesPacedOutside()) pacer_.afterPresent(); // the browser paces its own frames
    if (frames_ != nullptr && display.back != nullptr) frames_->presented(*display.back);
}

void FrameLoop::drawPointer(const Scene& scene) {
    const MouseHook& mouse = parts_.mouse;
    const PointerFrame frame = scene.pointerFrame(mouse.pointerX, mouse.pointerY);
    if (frame != PointerFrameNone && parts_.display.back != nullptr)
        drawFrameAt(*parts_.display.back, parts_.pointerImages, 0, frame, mouse.pointerX, mouse.pointerY);
}

void FrameLoop::minimise() {
    parts_.window.minimise();
}

bool FrameLoop::fullScreen() const {
    return parts_.window.fullScreen();
}

void FrameLoop::toggleFullScreen() {
    Window& window = parts_.window;
    if (!window.setFullScreen(!window.fullScreen())) return;
    parts_.display.fullScreen = window.fullScreen();
    pacer_.setRefreshRate(window.refreshRate());
    // The pointer's place in the new mode is known only once the window system reports it: what it
    // tells now can still be the old mode's.
    readInput();
    parts_.mouse.pointerSeen = false;
}

} // namespace kax
