#include "highscore/HighscoreScene.h"

#include "graphics/Screen.h"

namespace kax {

void HighscoreScene::update(uint32_t) {
    // A black screen, so the pointer leaves no trail.
    if (Surface* back = services_.display.back.get()) back->fill({0, 0, ScreenWidth, ScreenHeight}, 0);
}

} // namespace kax
