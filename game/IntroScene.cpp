/*
 * Draws a splash picture picked by the state on entry, every frame, until enough time or a press
 * sets the flag that the frame loop polls.
 */
#include "game/IntroScene.h"

#include "graphics/Screen.h"

namespace kax {

void IntroScene::enter(SceneState state) {
    closing_ = state == SceneOutro;
    shownMs_ = 0;
    done_ = false;
}

void IntroScene::update(uint32_t elapsedMs) {
    refreshImageSlot(services_.storage, services_.display, closing_ ? "SplashQuit" : "SplashStart", false,
                     ImageAlphaThreshold, picture_);
    if (services_.display.back != nullptr && picture_.surface != nullptr) {
        const Rect screen{0, 0, ScreenWidth, ScreenHeight};
        services_.display.back->blit(screen, *picture_.surface, screen, false);
    }
    // Time counts even when nothing could be drawn, so a missing picture cannot hold the sequence
    // up.
    shownMs_ += elapsedMs;
    if (shownMs_ >= SequenceMs) done_ = true;
}

} // namespace kax
