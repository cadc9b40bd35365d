#pragma once
// The hub between games. For now it keeps its interface and remembers what it was asked to show;
// the table, the name editor and the buttons come with the scene's own work.

#include "game/BlankScreen.h"

#include <cstdint>

namespace kax {

class HighscoreScene {
public:
    void enter() { entered = true; }
    void leave() { entered = false; }
    void update(uint32_t) { drawBlankScreen(); }
    void setState(uint32_t newState, int32_t parameter) {
        state = newState;
        stateParameter = parameter;
    }
    void onKey(uint8_t, bool) {}
    void onLeftButton(int32_t, int32_t, bool) {}
    void onMouseMove(int32_t, int32_t) {}

    bool entered = false;
    uint32_t state = 0;
    int32_t stateParameter = 0;
};

} // namespace kax
