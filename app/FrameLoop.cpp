// The frame loop: messages, then one frame of the current scene measured in real milliseconds.

#include "app/Application.h"
#include "app/DemoSession.h"
#include "graphics/Screenshot.h"
#include "graphics/SpriteDraw.h"
#include "highscore/HighscoreScene.h"
#include "platform/VirtualKeys.h"

#include <chrono>
#include <sched.h>
#include <thread>

namespace kax {

void Application::runLoop() {
    firstPass = true;
    lastFrameTime = clock->milliseconds();
    while (running) runOnce();
}

void Application::runOnce() {
    if (!(demo && demo->timedemo())) sched_yield(); // give up the rest of the time slice, no further delay
    if (demo && !demo->beginFrame()) {              // the replay is over
        running = false;
        return;
    }
    pumpMessages();
    firstPass = false;
    if (!running) return;
    const uint32_t now = clock->milliseconds();
    const uint32_t elapsed = now - lastFrameTime; // modulo 2^32
    lastFrameTime = now;
    if (demo) demo->endFrame(elapsed);
    if (attract_.playing()) {
        playAttractFrame(elapsed);
        if (attract_.playing() && framePacing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    frameUpdate(elapsed, active);
    const HighscoreScene* hub = scenes_.state() == SceneHighscore ? theHighscoreScene : nullptr;
    if (active && attract_.idleFrame(elapsed, hub != nullptr && hub->state() == HubStart)) startAttract();
}

void Application::pumpMessages() {
    for (const WindowEvent& event : events.poll()) {
        if (!running) break;
        // Close requests queued before the loop started are stale.
        if (firstPass && event.type == WindowEvent::CloseRequest) continue;
        if (demo && demo->ignores(event)) continue;
        if (AttractMode::isInput(event)) attract_.heardInput();
        if (attract_.playing()) {
            // The player's input is not heard while the demo plays; a press ends it, and is spent.
            if (AttractMode::endsDemo(event) || event.type == WindowEvent::FocusLost) endAttract();
            if (AttractMode::isInput(event)) continue;
        }
        handleWindowEvent(event);
    }
    if (demo && running) demo->replayItems(*this);
}

void Application::handleWindowEvent(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::FocusGained:
        active = true;
        lastFrameTime = clock->milliseconds(); // the time in the background is no frame
        framePacer.restart();
        if (soundAvailable) soundOutput.resume();
        keyboardHook.refresh();
        if (mouseHook.isInstalled()) mouseHook.refresh();
        break;
    case WindowEvent::FocusLost:
        active = false;
        gamepad_.releaseAll(); // as the keys held are let go
        if (soundAvailable) soundOutput.pause();
        // A full-screen program loses its video memory with the focus; the restore paths then run.
        if (mainWindow.fullScreen()) display.loseSurfaces();
        break;
    case WindowEvent::CloseRequest:
    case WindowEvent::Quit:
        running = false;
        break;
    case WindowEvent::KeyDown:
    case WindowEvent::KeyUp:
        keyboardHook.onKeyEvent(event.vk, event.type == WindowEvent::KeyDown);
        break;
    case WindowEvent::MouseMove:
        mouseHook.onMove(event.x, event.y);
        break;
    case WindowEvent::MouseButtonDown:
    case WindowEvent::MouseButtonUp:
        mouseHook.onMove(event.x, event.y);
        mouseHook.onButton(event.button, event.type == WindowEvent::MouseButtonDown);
        break;
    case WindowEvent::PadButtonDown:
    case WindowEvent::PadButtonUp:
        // A gamepad speaks even while the window is in the background; the game does not listen then.
        if (active) gamepad_.onButton(event.button, event.type == WindowEvent::PadButtonDown);
        break;
    case WindowEvent::PadStick:
        gamepad_.onStick(event.x, event.y);
        break;
    }
    if (demo) demo->handled(event, *this); // a recording notes it, with the input a regained focus re-read
}

void Application::frameUpdate(uint32_t elapsed, bool isActive) {
    if (!isActive) {
        // Nothing is drawn and no clock runs in the background; a replay goes straight on.
        if (!(demo && demo->replaying())) events.waitForEvent();
        return;
    }
    display.restoreLost();
    soundOutput.advanceClock(elapsed);
    uiImages.refresh(storage, display);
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
    display.present();
    if (framePacing) framePacer.afterPresent();
    if (demo && display.back != nullptr) demo->presented(*display.back);
}

void Application::handleKey(uint8_t vk, bool down) {
    if (vk == VkF1) {
        if (down) mainWindow.minimise();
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
    if (vk == VkReturn && keyboardHook.isKeyDown(VkMenu)) {
        if (down) toggleFullScreen();
        return;
    }
    if (Scene* scene = scenes_.current()) scene->onKey(vk, down);
}

void Application::handleMouseButton(uint32_t button, bool down) {
    if (Scene* scene = scenes_.current())
        scene->onMouseButton(button, down, mouseHook.pointerX, mouseHook.pointerY);
}

void Application::handleMouseMove(int32_t x, int32_t y) {
    if (Scene* scene = scenes_.current()) scene->onMouseMove(x, y);
}

void Application::drawPointer(const Scene& scene) {
    const PointerFrame frame = scene.pointerFrame(mouseHook.pointerX, mouseHook.pointerY);
    if (frame != PointerFrameNone && display.back != nullptr)
        drawFrameAt(*display.back, uiImages, 0, frame, mouseHook.pointerX, mouseHook.pointerY);
}

void Application::toggleFullScreen() {
    if (!mainWindow.setFullScreen(!mainWindow.fullScreen())) return;
    display.fullScreen = mainWindow.fullScreen();
    framePacer.setRefreshRate(mainWindow.refreshRate());
}

void Application::saveScreenshot() {
    screenshotRequested_ = false;
    if (display.back != nullptr) kax::saveScreenshot(*display.back);
}

} // namespace kax
