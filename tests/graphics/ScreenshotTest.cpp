// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frames of the pointer sheet drawn into the back buffer, presented and saved as a screenshot.

#include "graphics/Screenshot.h"

#include "graphics/SpriteDraw.h"
#include "platform/system/Paths.h"
#include "tests/support/GraphicsFixtures.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>

namespace kax {
namespace {

using test::IndexedPicture;
using test::Rgba;

// A pointer sheet like the game's: an arrow, a crosshair, the area shot's footprint and a hand,
// side by side, each with its hot spot where the pointer acts.
std::vector<std::pair<std::string, std::vector<uint8_t>>> pointerFiles() {
    const uint32_t width = 112, height = 32;
    IndexedPicture p{width, height,
                     4,     {{0, 0, 0, 0}, {0, 0, 0, 255}, {255, 255, 255, 255}, {255, 40, 40, 255}},
                     false, std::vector<uint8_t>(width * height, 0)};
    auto put = [&](uint32_t x, uint32_t y, uint8_t v) { p.indices[y * width + x] = v; };
    for (uint32_t y = 0; y < 24; ++y) // arrow, 16 x 24 at (0, 0), hot spot at its tip
        for (uint32_t x = 0; x <= y * 2 / 3 && x < 16; ++x)
            put(x, y, x == 0 || x == y * 2 / 3 || y == 23 ? 1 : 2);
    for (uint32_t i = 0; i < 21; ++i) { // crosshair, 21 x 21 at (16, 0)
        if (i < 8 || i > 12) {
            put(16 + i, 10, 3);
            put(16 + 10, i, 3);
        }
    }
    for (uint32_t y = 0; y < 32; ++y) // footprint, a disc of radius 15 at (40, 0)
        for (uint32_t x = 0; x < 32; ++x) {
            const int dx = int(x) - 16, dy = int(y) - 16, d = dx * dx + dy * dy;
            if (d <= 225) put(40 + x, y, d >= 169 ? 1 : 3);
        }
    for (uint32_t y = 0; y < 20; ++y) // hand, 16 x 20 at (72, 0), pointing finger up
        for (uint32_t x = 0; x < 16; ++x)
            if ((y < 8 && x >= 4 && x < 8) || (y >= 8 && x < 14))
                put(72 + x, y, (x == 4 || x == 7 || x == 0) ? 1 : 2);
    const std::vector<SpriteFrame> frames = {
        {0, 16, 0, 24, 0, 0}, {10, 11, 10, 11, 16, 0}, {16, 16, 16, 16, 40, 0}, {5, 11, 0, 20, 72, 0}};
    return {{"GameUi.png", test::encodePng(p)}, {"GameUi.spr", test::spriteDescription(frames)}};
}

// Reads a PNG file as 8-bit RGB.
std::vector<uint8_t> readRgb(const std::string& path, uint32_t& width, uint32_t& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    return pixels;
}

TEST(ScreenshotTest, DrawsThePointerFramesAndSavesWhatIsShown) {
    for (uint32_t depth : {16u, 24u, 32u}) {
        test::TestDisplay t(depth);
        ASSERT_TRUE(t.ok);
        test::TestArchive a(pointerFiles());
        ImageSet pointers(applicationImages);
        pointers.loadAll(a.archive, t.display);
        Surface& back = *t.display.back;
        const PixelFormatTable& colours = t.display.pixelFormat;
        ASSERT_TRUE(back.fill({0, 0, 640, 480}, colours.pixel(40, 90, 160)));
        ASSERT_TRUE(back.fill({0, 300, 640, 480}, colours.pixel(60, 140, 60)));
        const Point at[] = {{100, 100}, {260, 200}, {420, 300}, {580, 400}};
        for (uint32_t frame = 0; frame < 4; ++frame)
            drawFrameAt(back, pointers, 0, frame, at[frame].x, at[frame].y);
        drawFrameAt(back, pointers, 0, 0, 630, 470); // cut by the screen corner
        t.display.present();

        const std::string path =
            std::string(KAX_TEST_TMP) + "/pointer-frames-" + std::to_string(depth) + ".png";
        ASSERT_TRUE(writeSurfacePng(back, path));
        uint32_t w = 0, h = 0;
        const std::vector<uint8_t> rgb = readRgb(path, w, h);
        ASSERT_EQ(w, 640u);
        ASSERT_EQ(h, 480u);
        struct Probe {
            int32_t x, y;
            uint8_t r, g, b;
        } probes[] = {
            {100, 100, 0, 0, 0},       // the arrow's tip
            {102, 110, 254, 254, 254}, // inside the arrow
            {120, 100, 40, 90, 160},   // beside it: keyed out
            {260, 190, 254, 39, 39},   // the crosshair's top arm
            {260, 200, 40, 90, 160},   // its open centre
            {420, 300, 254, 39, 39},   // the footprint's centre
            {636, 479, 0, 0, 0},       // the cut arrow's edge at the corner
        };
        for (const Probe& p : probes) {
            const uint8_t* px = &rgb[(size_t(p.y) * 640 + size_t(p.x)) * 3];
            // 5-6-5 keeps five or six bits per channel.
            const int tolerance = depth == 16 ? 8 : 0;
            EXPECT_NEAR(px[0], p.r, tolerance) << depth << " at " << p.x << "," << p.y;
            EXPECT_NEAR(px[1], p.g, tolerance) << depth << " at " << p.x << "," << p.y;
            EXPECT_NEAR(px[2], p.b, tolerance) << depth << " at " << p.x << "," << p.y;
        }

        const Result<std::string> saved = saveScreenshot(back);
        ASSERT_TRUE(saved) << saved.reason();
        EXPECT_EQ(saved->rfind(picturesDirectory() + "/kax-", 0), 0u) << *saved;
        EXPECT_EQ(readRgb(*saved, w, h), rgb);
        EXPECT_FALSE(writeSurfacePng(back, std::string(KAX_TEST_TMP) + "/no/such/folder/x.png"));
    }
}

// A screenshot that cannot be saved says where and why, for the one line the game prints.
TEST(ScreenshotTest, AScreenshotThatCannotBeSavedSaysWhy) {
    PixelLayout layout;
    ASSERT_TRUE(pixelLayoutFor(32, layout));
    const Surface surface(8, 8, layout);
    TempDir dir;
    const std::string file = dir.path() + "/a-file";
    std::ofstream(file) << "x";
    const struct {
        std::string pictures;
        std::string reason;
    } cases[] = {
        {file, file + "/kax: Not a directory"},                   // the pictures folder is a file
        {dir.path() + "/p", dir.path() + "/p/kax: not a folder"}, // its kax folder is
    };
    std::filesystem::create_directories(dir.path() + "/p");
    std::ofstream(dir.path() + "/p/kax") << "x";
    for (const auto& c : cases) {
        const ScopedEnvironment pictures("XDG_PICTURES_DIR", c.pictures);
        const Result<std::string> saved = saveScreenshot(surface);
        EXPECT_FALSE(saved) << c.pictures;
        EXPECT_EQ(saved.reason(), c.reason);
    }
    const ScopedEnvironment pictures("XDG_PICTURES_DIR", dir.path());
    const Result<std::string> saved = saveScreenshot(surface);
    EXPECT_TRUE(saved) << saved.reason();
}

} // namespace
} // namespace kax
