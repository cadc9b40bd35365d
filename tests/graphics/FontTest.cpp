// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap fonts: glyph placement with biased offsets, advances, widths and clipped drawing.

#include "graphics/FontText.h"
#include "tests/support/GraphicsFixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace kax {
namespace {

using test::IndexedPicture;
using test::pixelAt;
using test::TestArchive;
using test::TestDisplay;

// Characters 'A' to 'D': 'A' a 4 x 3 glyph at (0, 0) of the picture, 'B' the same with advance 117,
// 'C' without width (advance 127 + 2), 'D' with a shifted offset. Default advance 6.
std::vector<uint8_t> testFont() {
    return test::fontDescription({'A', 'D', 127 + 6, 127}, {{4, 3, 127 + 1, 127 + 1, 127 + 5, 127, 0, 0},
                                                            {4, 3, 127, 127, 117, 127, 4, 0},
                                                            {0, 0, 127, 127, 127 + 2, 127, 0, 0},
                                                            {4, 3, 127 - 2, 127 + 3, 127, 127 + 1, 0, 0}});
}

TEST(FontTest, PlacesGlyphsByTheirBiasedOffsets) {
    const std::vector<uint8_t> bytes = testFont();
    const FontView font{bytes.data(), uint32_t(bytes.size())};
    struct Case {
        char code;
        bool drawable;
        Rect rect;
        Point advance;
    } cases[] = {
        {'A', true, {101, 48, 105, 51}, {5, 0}},
        {'B', true, {100, 47, 104, 50}, {-10, 0}},
        {'C', false, {}, {6, 0}}, // no width: the font's default advance
        {'D', true, {98, 50, 102, 53}, {0, 1}},
        {'@', false, {}, {6, 0}}, // below the first character
        {'E', false, {}, {6, 0}}, // above the last
    };
    for (const Case& c : cases) {
        FramePlacement p;
        Point advance;
        ASSERT_EQ(glyphAt(font, uint8_t(c.code), 100, 50, p, advance), c.drawable) << c.code;
        EXPECT_EQ(advance.x, c.advance.x) << c.code;
        EXPECT_EQ(advance.y, c.advance.y) << c.code;
        if (!c.drawable) continue;
        EXPECT_EQ(p.rect.left, c.rect.left) << c.code;
        EXPECT_EQ(p.rect.top, c.rect.top) << c.code;
        EXPECT_EQ(p.rect.right, c.rect.right) << c.code;
        EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.code;
    }
    // Widths count a zero-width glyph's own advance; characters outside the font the default.
    EXPECT_EQ(advanceOf(font, 'C'), 2);
    EXPECT_EQ(textWidth(font, "AC@", 32), 5u + 2u + 6u);
    EXPECT_EQ(textWidth(font, "", 32), 0u);
    EXPECT_EQ(textWidth(font, std::string(40, 'A').c_str(), 32), 32u * 5u);
    EXPECT_EQ(textWidth(font, "AAA", 2), 10u);
}

TEST(FontTest, RecordsBeyondTheEndOfTheDescriptionAreNotRead) {
    std::vector<uint8_t> bytes = testFont();
    bytes.resize(bytes.size() - 1); // the record of 'D' is cut
    const FontView font{bytes.data(), uint32_t(bytes.size())};
    FramePlacement p;
    Point advance;
    EXPECT_FALSE(glyphAt(font, 'D', 0, 0, p, advance));
    EXPECT_EQ(advance.x, 6);
    EXPECT_TRUE(glyphAt(font, 'A', 0, 0, p, advance));
    EXPECT_FALSE(fontDescriptionComplete(bytes.data(), uint32_t(bytes.size())));
    EXPECT_TRUE(fontDescriptionComplete(testFont().data(), uint32_t(testFont().size())));
    EXPECT_FALSE(glyphAt(FontView{bytes.data(), 11}, 'A', 0, 0, p, advance));
}

class FontDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An 8 x 3 font picture, every column its own colour so cuts show which column is drawn.
        IndexedPicture p{8, 3, 8, {{0, 0, 0, 0}}, false, {}};
        for (uint8_t i = 1; i <= 8; ++i)
            p.palette.push_back({uint8_t(i * 30), uint8_t(255 - i * 20), 7, 255});
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 8; ++x) p.indices.push_back(y == 2 && x == 1 ? 0 : uint8_t(x + 1));
        archive = std::make_unique<TestArchive>(std::vector<std::pair<std::string, std::vector<uint8_t>>>{
            {"Font.png", test::encodePng(p)}, {"Font.fnt", testFont()}});
        ASSERT_TRUE(display.ok);
        set.loadAll(archive->archive, display.display);
        back = display.display.back.get();
        ASSERT_TRUE(back->fill({0, 0, 640, 480}, 0));
    }
    uint32_t fontPixel(int32_t x, int32_t y) const { return pixelAt(*set.slot(0).surface, x, y); }

    static inline const ImageName Names[1] = {{"Font", 0, ImageDescriptionFont}};
    TestDisplay display{32};
    std::unique_ptr<TestArchive> archive;
    ImageSet set{Names};
    Surface* back = nullptr;
};

TEST_F(FontDrawTest, DrawsKeyedGlyphsAndMovesThePen) {
    drawText(set, *back, 0, "AB", 32, 10, 20);
    // 'A' at (11, 18) to (15, 21); the pen moves 5 to 15, 'B' at (15, 17) to (19, 20).
    EXPECT_EQ(pixelAt(*back, 11, 18), fontPixel(0, 0));
    EXPECT_EQ(pixelAt(*back, 14, 19), fontPixel(3, 1));
    EXPECT_EQ(pixelAt(*back, 12, 20), 0u) << "the transparent pixel keeps the background";
    EXPECT_EQ(pixelAt(*back, 15, 17), fontPixel(4, 0));
    EXPECT_EQ(pixelAt(*back, 18, 19), fontPixel(7, 2));
}

TEST_F(FontDrawTest, CutsGlyphsToTheClipRectangle) {
    const Rect clip{13, 0, 640, 19};
    drawText(set, *back, 0, "A", 32, 10, 20, &clip); // 'A' at (11, 18) to (15, 21)
    EXPECT_EQ(pixelAt(*back, 12, 18), 0u);
    EXPECT_EQ(pixelAt(*back, 13, 18), fontPixel(2, 0)) << "the first visible column";
    EXPECT_EQ(pixelAt(*back, 14, 18), fontPixel(3, 0));
    EXPECT_EQ(pixelAt(*back, 13, 19), 0u) << "cut at the bottom";

    const Rect far{600, 0, 640, 480};
    drawText(set, *back, 0, "A", 32, 100, 100, &far);
    EXPECT_EQ(pixelAt(*back, 101, 98), 0u);
    // Without a clip rectangle a glyph across the screen border is refused whole, never written outside.
    drawText(set, *back, 0, "A", 32, 638, 100);
    EXPECT_EQ(pixelAt(*back, 639, 98), 0u);
}

} // namespace
} // namespace kax
