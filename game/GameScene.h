#pragma once
// The 90-second game. For now the scene keeps its interface and its clock: it counts the time down
// and hands its score to the frame loop; the playfield comes with the game's own work.

#include "game/BlankScreen.h"

#include <cstdint>

namespace kax {

class GameScene {
public:
    void enter() {}
    void leave() {}
    void startGame() {
        timeLeft = 90000;
        score = 0;
        areaWeapon = false;
    }
    void update(uint32_t elapsedMs) {
        timeLeft -= int32_t(elapsedMs);
        drawBlankScreen();
    }
    void drawHud() {}
    void onKey(uint8_t, bool) {}
    void onMouseButton(bool, int32_t, int32_t, bool) {}

    int32_t timeLeft = 90000;
    int32_t score = 0;
    bool areaWeapon = false;
};

} // namespace kax
