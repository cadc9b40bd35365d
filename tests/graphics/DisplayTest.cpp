// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The display device: pixel tables, the choice of depth, lost surfaces and presenting headless.

#include "graphics/DisplayDevice.h"
#include "platform/window/Events.h"
#include "tests/support/GraphicsFixtures.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kax {
namespace {

using test::TestDisplay;

// Sets KAX_DISPLAY_DEPTHS for one test and removes it afterwards.
class DepthSetting {
public:
    explicit DepthSetting(const char* value) { setenv("KAX_DISPLAY_DEPTHS", value, 1); }
    ~DepthSetting() { unsetenv("KAX_DISPLAY_DEPTHS"); }
};

TEST(PixelFormatTableTest, KeepsTheTopBitsOfEachIntensityInItsField) {
    PixelFormatTable t;
    buildPixelFormatTable(t, 16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(t.bitsPerPixel, 16u);
    for (uint32_t v = 0; v < 256; ++v) {
        ASSERT_EQ(t.red[v], (v >> 3) << 11) << v;
        ASSERT_EQ(t.green[v], (v >> 2) << 5) << v;
        ASSERT_EQ(t.blue[v], v >> 3) << v;
    }
    EXPECT_EQ(t.pixel(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(t.pixel(0, 0, 0), 0u);

    struct Case {
        uint32_t mask;
        uint32_t at255;
        uint32_t at128;
    } cases[] = {
        {0xFF0000, 0xFF0000, 0x800000}, // an 8-bit field keeps the intensity
        {0x0000FF, 0xFF, 0x80},
        {0x7C00, 0x7C00, 0x4000}, // 5-5-5 red
        {0x0, 0, 0},              // no field
        {0xFF000000, 0, 0},       // a field reaching bit 31 counts as empty
        {0x3, 0x3, 0x2},          // two bits
    };
    for (const Case& c : cases) {
        buildPixelFormatTable(t, 32, c.mask, 0, 0);
        EXPECT_EQ(t.red[255], c.at255) << std::hex << c.mask;
        EXPECT_EQ(t.red[128], c.at128) << std::hex << c.mask;
        EXPECT_EQ(t.red[0], 0u) << std::hex << c.mask;
    }
}

TEST(DisplayDepthTest, ChoosesTheRequestedOrTheDeepestOrShallowestOfferedDepth) {
    const uint32_t both[] = {16, 32};
    const uint32_t all[] = {16, 24, 32};
    const uint32_t deepest = DisplayFlagChooseDepth | DisplayFlagPreferDeepest;
    EXPECT_EQ(chooseDisplayDepth(both, 2, 24, deepest), 32u);
    EXPECT_EQ(chooseDisplayDepth(both, 2, 24, DisplayFlagChooseDepth), 16u);
    EXPECT_EQ(chooseDisplayDepth(all, 3, 24, deepest), 24u);
    EXPECT_EQ(chooseDisplayDepth(both, 2, 8, deepest), 32u);
    EXPECT_EQ(chooseDisplayDepth(nullptr, 0, 16, deepest), 0u);

    EXPECT_EQ(narrowDepths(nullptr, {16, 24, 32}), (std::vector<uint32_t>{16, 24, 32}));
    EXPECT_EQ(narrowDepths("32,16", {16, 24, 32}), (std::vector<uint32_t>{16, 32}));
    EXPECT_EQ(narrowDepths(" 24 ; 8,24", {16, 24, 32}), (std::vector<uint32_t>{24}));
    EXPECT_TRUE(narrowDepths("none", {16, 24, 32}).empty());
    EXPECT_TRUE(narrowDepths("", {16, 24, 32}).empty());
}

TEST(DisplayDeviceTest, RunsAtTheDeepestOfferedDepthWhenTheRequestedOneIsMissing) {
    DepthSetting setting("16,32");
    TestDisplay t(24);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.display.bitsPerPixel, 32u);
    EXPECT_EQ(t.display.back->bitsPerPixel(), 32u);
    EXPECT_EQ(t.display.pixelFormat.bitsPerPixel, 32u);
    EXPECT_EQ(t.display.pixelFormat.pixel(255, 0, 0), 0xFF0000u);
}

TEST(DisplayDeviceTest, FailsWithoutAnyModeOfTheScreenSize) {
    DepthSetting setting("none");
    TestDisplay t(16);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.display.back, nullptr);
}

TEST(DisplayDeviceTest, RestoresLostSurfacesAndRebuildsThePixelTable) {
    TestDisplay t(16);
    ASSERT_TRUE(t.ok);
    DisplayDevice& d = t.display;
    std::unique_ptr<Surface> image = d.createSurface(8, 8);
    ASSERT_NE(image, nullptr);

    d.loseSurfaces();
    EXPECT_TRUE(d.primary->isLost());
    EXPECT_TRUE(d.back->isLost());
    EXPECT_TRUE(image->isLost());
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    EXPECT_FALSE(d.back->lock(pixels, pitch));
    EXPECT_FALSE(d.back->fill({0, 0, 1, 1}, 0));

    d.pixelFormat = PixelFormatTable{}; // the table must come back from the back buffer's layout
    d.restoreLost();
    EXPECT_FALSE(d.primary->isLost());
    EXPECT_FALSE(d.back->isLost());
    EXPECT_TRUE(image->isLost()) << "image surfaces are restored by their sets";
    EXPECT_EQ(d.pixelFormat.pixel(255, 255, 255), 0xFFFFu);
    EXPECT_TRUE(d.back->fill({0, 0, 640, 480}, 0));
}

// Both ways to the screen: our scaler into the window's surface, and SDL's renderer.
constexpr RendererChoice BothWays[] = {RendererChoice::Cpu, RendererChoice::Gpu};

TEST(DisplayDeviceTest, PresentsTheBackBufferInEveryDepth) {
    for (RendererChoice way : BothWays)
        for (uint32_t depth : {16u, 24u, 32u}) {
            TestDisplay t(depth, way);
            ASSERT_TRUE(t.ok) << depth;
            EXPECT_EQ(t.display.directDraw->presenter().way(), way);
            DisplayDevice& d = t.display;
            EXPECT_EQ(d.bitsPerPixel, depth);
            ASSERT_TRUE(d.back->fill({0, 0, 640, 480}, d.pixelFormat.pixel(0, 0, 255)));
            ASSERT_TRUE(d.back->fill({0, 0, 320, 240}, d.pixelFormat.pixel(255, 0, 0)));
            d.present();
            const Result<ShownPicture> shown = d.directDraw->presenter().readBack();
            ASSERT_TRUE(shown) << shown.reason();
            ASSERT_EQ(shown->width, 640); // the headless window has the screen's size
            ASSERT_EQ(shown->height, 480);
            EXPECT_EQ(shown->pixels[10 * 640 + 10] & 0xFFFFFF, 0xFF0000u) << depth;
            EXPECT_EQ(shown->pixels[400 * 640 + 600] & 0xFFFFFF, 0x0000FFu) << depth;
            d.release();
            EXPECT_EQ(d.directDraw, nullptr);
        }
}

TEST(DisplayDeviceTest, FillsTheWindowWithTheLargestPictureThatFits) {
    for (RendererChoice way : BothWays) {
        TestDisplay t(16, way);
        ASSERT_TRUE(t.ok);
        DisplayDevice& d = t.display;
        ASSERT_TRUE(d.back->fill({0, 0, 640, 480}, d.pixelFormat.pixel(255, 255, 255)));
        struct Case {
            int width, height;
            int left, top, right, bottom; // the picture's place in the window, right and bottom exclusive
        } cases[] = {
            {1400, 1000, 60, 20, 1340, 980},   // twice the size, centred
            {1280, 1024, 0, 32, 1280, 992},    // twice, bars above and below
            {1920, 1080, 320, 60, 1600, 1020}, // 2.25 times: twice, sharp
            {1366, 768, 171, 0, 1195, 768},    // short of twice: as large as it goes, smoothly
            {1000, 750, 0, 0, 1000, 750},      // 1.5625 times, all of the window
            {960, 480, 160, 0, 800, 480},      // bars left and right
            {320, 480, 0, 120, 320, 360},      // smaller than the picture: scaled down to fit
        };
        for (const Case& c : cases) {
            SDL_SetWindowSize(t.window.handle(), c.width, c.height);
            SDL_PumpEvents();
            d.present();
            const Result<ShownPicture> shown = d.directDraw->presenter().readBack();
            ASSERT_TRUE(shown) << shown.reason();
            ASSERT_EQ(shown->width, c.width);
            ASSERT_EQ(shown->height, c.height);
            // White picture, black bars; scaling may round a channel by one.
            auto at = [&](int x, int y) { return shown->pixels[size_t(y) * size_t(c.width) + size_t(x)]; };
            auto white = [&](int x, int y) { return (at(x, y) & 0xF0F0F0) == 0xF0F0F0; };
            auto black = [&](int x, int y) { return (at(x, y) & 0xF0F0F0) == 0; };
            EXPECT_TRUE(white(c.left, c.top)) << c.width;
            EXPECT_TRUE(white(c.right - 1, c.bottom - 1)) << c.width;
            if (c.left > 0) {
                EXPECT_TRUE(black(c.left - 1, c.top)) << c.width;
            }
            if (c.top > 0) {
                EXPECT_TRUE(black(c.left, c.top - 1)) << c.width;
            }
            if (c.bottom < c.height) {
                EXPECT_TRUE(black(c.right - 1, c.bottom)) << c.width;
            }
        }
    }
}

TEST(DisplayDeviceTest, ALostBackBufferIsNotShown) {
    TestDisplay t(16);
    ASSERT_TRUE(t.ok);
    t.display.loseSurfaces();
    EXPECT_FALSE(t.display.directDraw->flip(*t.display.primary, *t.display.back));
    t.display.restoreLost();
    EXPECT_TRUE(t.display.directDraw->flip(*t.display.primary, *t.display.back));
}

TEST(DisplayDeviceTest, PointerPositionsComeInGamePixelsAtEveryScale) {
    for (RendererChoice way : BothWays) {
        TestDisplay t(32, way);
        ASSERT_TRUE(t.ok);
        EventPump pump;
        struct Case {
            int width, height;    // the window
            int windowX, windowY; // where the pointer is in it
            int32_t gameX, gameY; // and in the game's picture
        } cases[] = {
            {640, 480, 10, 20, 10, 20},
            {1280, 1024, 1279, 32, 639, 0}, // twice: the last column, the picture's top row
            {1280, 1024, 640, 10, 320, 0},  // over the bar above: the top edge
            {1366, 768, 171, 767, 0, 479},  // 1.6 times from x 171
            {1366, 768, 1194, 384, 639, 240},
            {1366, 768, 50, 100, 0, 62}, // over the bar at the left: the left edge
            {1366, 768, 1300, 100, 639, 62},
            {320, 480, 160, 119, 320, 0}, // half size from y 120
            {320, 480, 160, 359, 320, 478},
        };
        for (const Case& c : cases) {
            SDL_SetWindowSize(t.window.handle(), c.width, c.height);
            SDL_PumpEvents();
            t.display.present(); // the presenter fits the picture to the new size
            pump.poll();
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.windowID = SDL_GetWindowID(t.window.handle());
            motion.motion.x = c.windowX;
            motion.motion.y = c.windowY;
            SDL_PushEvent(&motion);
            const std::vector<WindowEvent>& events = pump.poll();
            ASSERT_EQ(events.size(), 1u) << c.width << "x" << c.height;
            EXPECT_EQ(events[0].x, c.gameX) << c.width << "x" << c.height << " at " << c.windowX;
            EXPECT_EQ(events[0].y, c.gameY) << c.width << "x" << c.height << " at " << c.windowY;
        }
    }
}

} // namespace
} // namespace kax
