#include "game/GameScene.h"

#include "graphics/Screen.h"

namespace kax {

void GameScene::startGame() {
    timeLeft_ = GameMs;
    score_ = 0;
    areaWeapon_ = false;
}

void GameScene::update(uint32_t elapsedMs) {
    timeLeft_ -= int32_t(elapsedMs);
    if (Surface* back = services_.display.back.get()) back->fill({0, 0, ScreenWidth, ScreenHeight}, 0);
}

} // namespace kax
