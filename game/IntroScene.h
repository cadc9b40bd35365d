#pragma once
// The opening and closing sequences. For now each sequence shows its splash picture for a while,
// and a key or a click ends it; the timing and the links of the closing picture come with the
// scene's own work.

#include "app/Application.h"
#include "graphics/ImageSet.h"
#include "graphics/Screen.h"

#include <cstdint>

namespace kax {

class IntroScene {
public:
    static constexpr uint32_t SequenceMs = 4000;

    void enter(bool closing) {
        closingSequence = closing;
        shownMs = 0;
        done = false;
    }
    void leave() { picture = ImageSlot(); }
    void update(uint32_t elapsedMs) {
        Application& app = *theApplication;
        refreshImageSlot(app.storage, app.display, closingSequence ? "SplashQuit" : "SplashStart", false,
                         ImageAlphaThreshold, picture);
        if (app.display.back != nullptr && picture.surface != nullptr) {
            const Rect screen{0, 0, ScreenWidth, ScreenHeight};
            app.display.back->blit(screen, *picture.surface, screen, false);
        }
        shownMs += elapsedMs;
        if (shownMs >= SequenceMs) done = true;
    }
    void onClick(int32_t, int32_t) { done = true; }
    // False: the current picture has no links, so no pointer is drawn.
    bool pointerInfo(bool& overLink, int32_t, int32_t) const {
        overLink = false;
        return false;
    }

    bool done = false;
    bool closingSequence = false;
    uint32_t shownMs = 0;
    ImageSlot picture;
};

} // namespace kax
