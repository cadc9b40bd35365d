// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures, descriptions, archives and displays made inside the tests, for every suite that draws.

#include "graphics/DisplayDevice.h"
#include "graphics/FontDescription.h"
#include "graphics/SpriteSheet.h"
#include "platform/window/Window.h"
#include "storage/StorageArchive.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax::test {

struct Rgba {
    uint8_t r, g, b, a;
};

// An indexed PNG; alpha values below 255 (or any entry when withTrns) go into a tRNS chunk.
struct IndexedPicture {
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    std::vector<Rgba> palette;
    bool withTrns = false;
    std::vector<uint8_t> indices; // width x height, one per pixel
    bool interlaced = false;
};
std::vector<uint8_t> encodePng(const IndexedPicture& picture);
// A grey PNG of the given depth; levels holds one value per pixel (0 to 2^depth - 1).
std::vector<uint8_t> encodeGreyPng(uint32_t width, uint32_t height, int bitDepth,
                                   const std::vector<uint8_t>& levels);
// A picture of a libpng colour type (PNG_COLOR_TYPE_RGB, ...) and depth, every sample zero.
std::vector<uint8_t> encodeBlankPng(uint32_t width, uint32_t height, int bitDepth, int colourType);

std::vector<uint8_t> spriteDescription(const std::vector<SpriteFrame>& frames);
std::vector<uint8_t> fontDescription(const FontHeader& header, const std::vector<Glyph>& glyphs);

// An archive written to a temporary folder and opened.
class TestArchive {
public:
    explicit TestArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);
    StorageArchive archive;

private:
    TempDir dir_;
};

// A headless window with a display at one depth (KAX_DISPLAY_DEPTHS is left alone), showing frames
// the way renderer asks.
class TestDisplay {
public:
    explicit TestDisplay(uint32_t depth, RendererChoice renderer = RendererChoice::Auto);
    bool ok = false;
    Window window;
    DisplayDevice display;
};

// An off-screen surface of the display's layout without a display.
std::unique_ptr<Surface> plainSurface(uint32_t width, uint32_t height, uint32_t depth);
// The pixel at (x, y) of a surface.
uint32_t pixelAt(const Surface& surface, int32_t x, int32_t y);

} // namespace kax::test
