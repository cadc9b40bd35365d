// The frame loop: messages, then one frame measured in real milliseconds, and the scene switching.

#include "app/Application.h"
#include "game/GameScene.h"
#include "game/IntroScene.h"
#include "graphics/Screenshot.h"
#include "graphics/SpriteDraw.h"
#include "highscore/HighscoreScene.h"
#include "platform/VirtualKeys.h"

#include <sched.h>

namespace kax {

void Application::runLoop() {
    firstPass = true;
    lastFrameTime = clock->milliseconds();
    while (running) runOnce();
}

void Application::runOnce() {
    sched_yield(); // give up the rest of the time slice, no further delay
    pumpMessages();
    firstPass = false;
    if (!running) return;
    const uint32_t now = clock->milliseconds();
    const uint32_t elapsed = now - lastFrameTime; // modulo 2^32
    lastFrameTime = now;
    frameUpdate(elapsed, active);
}

void Application::pumpMessages() {
    for (const WindowEvent& event : events.poll()) {
        if (!running) break;
        // Close requests queued before the loop started are stale.
        if (firstPass && event.type == WindowEvent::CloseRequest) continue;
        handleWindowEvent(event);
    }
}

void Application::handleWindowEvent(const WindowEvent& event) {
    switch (event.type) {
    case WindowEvent::FocusGained:
        active = true;
        lastFrameTime = clock->milliseconds(); // the time in the background is no frame
        if (soundAvailable) soundOutput.resume();
        keyboardHook.refresh();
        if (mouseHook.isInstalled()) mouseHook.refresh();
        break;
    case WindowEvent::FocusLost:
        active = false;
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
    }
}

void Application::frameUpdate(uint32_t elapsed, bool isActive) {
    if (!isActive) {
        events.waitForEvent(); // nothing is drawn and no clock runs in the background
        return;
    }
    display.restoreLost();
    soundOutput.advanceClock(elapsed);
    uiImages.refresh(storage, display);
    switch (sceneState) {
    case SceneIntro:
    case SceneOutro:
        theIntroScene->update(elapsed);
        if (theIntroScene->done) switchScene(sceneState == SceneIntro ? SceneHighscore : SceneNone, false);
        if (sceneState >= SceneNone) return;
        break;
    case SceneHighscore:
        theHighscoreScene->update(elapsed);
        break;
    case SceneGame:
        theGameScene->update(elapsed);
        if (theGameScene->timeLeft <= 0) {
            const int32_t score = theGameScene->score;
            const int place = highscores.insertScore(score);
            switchScene(SceneHighscore, false);
            if (place >= 0)
                theHighscoreScene->setState(1, place);
            else
                theHighscoreScene->setState(4, score);
        }
        break;
    default:
        break;
    }
    drawPointer();
    if (sceneState == SceneIntro || sceneState == SceneOutro)
        drawIntroPointer();
    else if (sceneState == SceneGame)
        theGameScene->drawHud();
    if (screenshotRequested_) saveScreenshot();
    display.present();
}

void Application::leaveCurrentScene() {
    switch (sceneState) {
    case SceneIntro:
    case SceneOutro:
        theIntroScene->leave();
        break;
    case SceneHighscore:
        theHighscoreScene->leave();
        break;
    case SceneGame:
        theGameScene->leave();
        break;
    default:
        break;
    }
}

void Application::switchScene(uint32_t newState, bool keepCurrent) {
    if (newState >= SceneNone) {
        leaveCurrentScene();
        sceneState = SceneNone;
        events.postQuit();
        return;
    }
    if (newState != sceneState) {
        if (!keepCurrent) {
            leaveCurrentScene();
            sceneState = SceneNone;
        }
        sceneState = newState;
        switch (newState) {
        case SceneIntro:
            theIntroScene->enter(false);
            break;
        case SceneHighscore:
            theHighscoreScene->enter();
            break;
        case SceneGame:
            theGameScene->enter();
            break;
        case SceneOutro:
            theIntroScene->enter(true);
            break;
        default:
            break;
        }
    }
    switch (sceneState) {
    case SceneIntro:
        if (soundAvailable && soundSwitch) startMusic(0);
        break;
    case SceneGame:
        if (soundAvailable) soundOutput.stopAll();
        theGameScene->startGame();
        break;
    case SceneOutro:
        if (soundAvailable) soundOutput.stopAll();
        if (soundAvailable && soundSwitch) startMusic(1);
        break;
    default:
        break;
    }
}

void Application::startMusic(uint32_t) {}

void Application::handleKey(uint8_t vk, bool down) {
    if (vk == VkF1) {
        if (down) mainWindow.minimise();
        return;
    }
    if (vk == VkF2) {
        if (down) switchScene(SceneGame, false);
        return;
    }
    if (vk == VkF12) {
        if (down) screenshotRequested_ = true;
        return;
    }
    switch (sceneState) {
    case SceneIntro:
    case SceneOutro:
        if (down) theIntroScene->done = true;
        break;
    case SceneHighscore:
        theHighscoreScene->onKey(vk, down);
        break;
    case SceneGame:
        theGameScene->onKey(vk, down);
        break;
    default:
        break;
    }
}

void Application::handleMouseButton(uint32_t button, bool down) {
    const int32_t x = mouseHook.pointerX, y = mouseHook.pointerY;
    switch (sceneState) {
    case SceneIntro:
    case SceneOutro:
        if (down) theIntroScene->onClick(x, y);
        break;
    case SceneHighscore:
        if (button == 0) theHighscoreScene->onLeftButton(x, y, down);
        break;
    case SceneGame:
        theGameScene->onMouseButton(button == 0, x, y, down);
        break;
    default:
        break;
    }
}

void Application::handleMouseMove(int32_t x, int32_t y) {
    if (sceneState == SceneHighscore) theHighscoreScene->onMouseMove(x, y);
}

namespace {
// Frames of the "GameUi" sheet.
constexpr uint32_t PointerArrow = 0, PointerCrosshair = 1, PointerAreaShot = 2, PointerLink = 3;
} // namespace

void Application::drawPointerFrame(uint32_t frame) {
    if (display.back != nullptr)
        drawFrameAt(*display.back, uiImages, 0, frame, mouseHook.pointerX, mouseHook.pointerY);
}

void Application::drawPointer() {
    if (sceneState == SceneHighscore)
        drawPointerFrame(PointerArrow);
    else if (sceneState == SceneGame)
        drawPointerFrame(theGameScene->areaWeapon ? PointerAreaShot : PointerCrosshair);
}

void Application::drawIntroPointer() {
    bool overLink = false;
    if (theIntroScene->pointerInfo(overLink, mouseHook.pointerX, mouseHook.pointerY))
        drawPointerFrame(overLink ? PointerLink : PointerArrow);
}

void Application::saveScreenshot() {
    screenshotRequested_ = false;
    if (display.back != nullptr) kax::saveScreenshot(*display.back);
}

} // namespace kax
