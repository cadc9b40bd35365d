#pragma once
// Until a scene draws its own pictures it shows a black screen, so the pointer leaves no trail.

#include "app/Application.h"
#include "graphics/Screen.h"

namespace kax {

inline void drawBlankScreen() {
    if (Surface* back = theApplication->display.back.get()) back->fill({0, 0, ScreenWidth, ScreenHeight}, 0);
}

} // namespace kax
