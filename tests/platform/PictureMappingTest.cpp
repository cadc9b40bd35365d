// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer positions become frame pixels: over the picture exactly, over the bars at its edge, and on
// an output with a scale, where positions come in window units and the picture lies in pixels.

#include "platform/window/PictureMapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(PictureMapping, PositionsBecomeFramePixelsAtAnyScale) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("mapping", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    struct Case {
        PictureMapping mapping;
        int32_t x, y;
        int32_t frameX, frameY;
    };
    const PictureMapping plain{0, 0, 640, 480, 640, 480, 640, 480, 640, 480};
    const PictureMapping doubled{0, 0, 1280, 960, 640, 480, 640, 480, 1280, 960}; // scale 2: 640 x 480 units
    const PictureMapping barred{160, 0,   960, 720,  640,
                                480, 640, 360, 1280, 720}; // scale 2, bars at the sides
    const Case cases[] = {
        {plain, 0, 0, 0, 0},         {plain, 639, 479, 639, 479},   {doubled, 0, 0, 0, 0},
        {doubled, 321, 17, 321, 17}, {doubled, 639, 479, 639, 479}, {barred, 80, 0, 0, 0},
        {barred, 79, 100, 0, 133},   {barred, 560, 359, 639, 478},  {barred, 600, 10, 639, 13},
    };
    for (const Case& c : cases) {
        PictureMapping mapping = c.mapping;
        setPictureMapping(window, &mapping);
        int32_t x = c.x, y = c.y;
        windowToFrame(window, x, y);
        EXPECT_EQ(x, c.frameX) << c.x << "," << c.y << " on " << c.mapping.outputWidth;
        EXPECT_EQ(y, c.frameY) << c.x << "," << c.y << " on " << c.mapping.outputWidth;
        setPictureMapping(window, nullptr);
    }
    setPictureMapping(window, nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace kax
