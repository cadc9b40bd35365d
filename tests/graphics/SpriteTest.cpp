// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sprite frames: placement, clipping at every screen edge, blits, mask hit tests and layers.

#include "graphics/ImageConverter.h"
#include "graphics/Layer.h"
#include "graphics/MaskTest.h"
#include "graphics/SpriteDraw.h"
#include "tests/support/GraphicsFixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace kax {
namespace {

using test::IndexedPicture;
using test::pixelAt;
using test::Rgba;
using test::TestArchive;
using test::TestDisplay;

// Reads the second record rather than the first, so a wrong record size or field order shows up in
// the values.
TEST(SpriteSheetTest, FramesBeyondTheEndOfTheDescriptionAreRefused) {
    const std::vector<uint8_t> bytes = test::spriteDescription({{1, 2, 3, 4, 5, 6}, {-7, 8, -9, 10, 11, 12}});
    SpriteFrame f;
    ASSERT_TRUE(readSpriteFrame(bytes.data(), uint32_t(bytes.size()), 1, f));
    EXPECT_EQ(f.left, -7);
    EXPECT_EQ(f.down, 10);
    EXPECT_EQ(f.sheetY, 12);
    // The width is left plus right, here -7 + 8. A negative side is valid and puts the hot spot
    // outside the frame.
    EXPECT_EQ(f.width(), 1);
    EXPECT_FALSE(readSpriteFrame(bytes.data(), uint32_t(bytes.size()), 2, f));
    // With one byte missing, frame 1 is incomplete and must be refused as a whole rather than
    // filled in part.
    EXPECT_FALSE(readSpriteFrame(bytes.data(), uint32_t(bytes.size() - 1), 1, f)) << "a cut record";
    EXPECT_FALSE(readSpriteFrame(bytes.data(), 7, 0, f));
    EXPECT_FALSE(readSpriteFrame(nullptr, 0, 0, f));
    // Adding 1 to this index in 32 bits gives 0, so a bounds check that multiplies (index + 1) by
    // the record size would wrap and accept it.
    EXPECT_FALSE(readSpriteFrame(bytes.data(), uint32_t(bytes.size()), 0xFFFFFFFF, f));
    EXPECT_EQ(spriteFrameCount(uint32_t(bytes.size())), 2u);
}

TEST(SpriteDrawTest, ClipsAtEveryScreenEdgeAndMovesTheSheetPoint) {
    // The sides are left 10, right 10, up 20 and down 20, and the sheet point is (100, 200). The
    // three pairs of different size keep a mix-up of axes from going unseen.
    const SpriteFrame frame{10, 10, 20, 20, 100, 200}; // 20 x 40 around the hot spot
    // Cutting the left or top edge moves the sheet point by the same amount; cutting the right or
    // bottom leaves it alone. At x = 5 the frame spans -5 to 15, so 5 columns go and sheet x
    // becomes 105. At x = -10 it spans -20 to 0, which leaves no column on screen.
    struct Case {
        const char* where;
        int32_t x, y;
        bool visible;
        Rect rect;
        Point sheet;
    } cases[] = {
        {"inside", 320, 240, true, {310, 220, 330, 260}, {100, 200}},
        {"left", 5, 240, true, {0, 220, 15, 260}, {105, 200}},
        {"top", 320, 5, true, {310, 0, 330, 25}, {100, 215}},
        {"right", 635, 240, true, {625, 220, 640, 260}, {100, 200}},
        {"bottom", 320, 470, true, {310, 450, 330, 480}, {100, 200}},
        {"top left", -5, -10, true, {0, 0, 5, 10}, {115, 230}},
        {"bottom right", 645, 490, true, {635, 470, 640, 480}, {100, 200}},
        {"touching left", -10, 240, false, {}, {}},
        {"touching right", 650, 240, false, {}, {}},
        {"above", 320, -20, false, {}, {}},
        {"below", 320, 500, false, {}, {}},
    };
    for (const Case& c : cases) {
        FramePlacement p;
        ASSERT_TRUE(frameRect(frame, c.x, c.y, p));
        // clipToScreen changes the placement in place and returns false when nothing is left, so
        // the rectangle is compared only for visible cases.
        ASSERT_EQ(clipToScreen(p), c.visible) << c.where;
        if (!c.visible) continue;
        EXPECT_EQ(p.rect.left, c.rect.left) << c.where;
        EXPECT_EQ(p.rect.top, c.rect.top) << c.where;
        EXPECT_EQ(p.rect.right, c.rect.right) << c.where;
        EXPECT_EQ(p.rect.bottom, c.rect.bottom) << c.where;
        EXPECT_EQ(p.sheet.x, c.sheet.x) << c.where;
        EXPECT_EQ(p.sheet.y, c.sheet.y) << c.where;
    }
}

// A sheet of two frames: frame 0 an 8 x 4 block whose left column is transparent, frame 1 the
// same picture 4 x 2 from (4, 2).
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        IndexedPicture p{8, 4, 8, {{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}}, false, {}};
        // Neighbouring opaque pixels alternate between red and blue in both directions, so a copy
        // that is off by one row or one column gives the wrong colour.
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 8; ++x) p.indices.push_back(x == 0 ? 0 : uint8_t(1 + (x + y) % 2));
        archive = std::make_unique<TestArchive>(std::vector<std::pair<std::string, std::vector<uint8_t>>>{
            {"Sheet.png", test::encodePng(p)},
            {"Sheet.spr", test::spriteDescription({{4, 4, 2, 2, 0, 0}, {1, 3, 0, 2, 4, 2}})}});
        ASSERT_TRUE(display.ok);
        set.loadAll(archive->archive, display.display);
        back = display.display.back.get();
        // Green appears nowhere in the sheet, so a pixel still holding it was not drawn over.
        background = display.display.pixelFormat.pixel(0, 255, 0);
        ASSERT_TRUE(back->fill({0, 0, 640, 480}, background));
    }

    // Takes the expected value from the loaded surface, so the drawing tests do not depend on how
    // colours convert to 16 bits. For a transparent sheet pixel this returns the key.
    uint32_t sheetPixel(int32_t x, int32_t y) const { return pixelAt(*set.slot(0).surface, x, y); }

    static inline const ImageName Names[1] = {{"Sheet", 1, ImageDescriptionSprites}};
    // Members are destroyed in reverse order, so the set and its surfaces go before the archive
    // and the display they were loaded with. Keep the display declared first.
    TestDisplay display{16};
    std::unique_ptr<TestArchive> archive;
    ImageSet set{Names};
    // Borrowed from the display, which owns the back buffer.
    Surface* back = nullptr;
    uint32_t background = 0;
};

TEST_F(SheetTest, DrawsAFrameKeyedAndClippedAtTheCorner) {
    drawFrameAt(*back, set, 0, 0, 2, 1); // rect (-2, -1) to (6, 3)
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // Clipping removes 2 columns and 1 row of the 8 x 4 frame, leaving 6 x 3 pixels that
            // start at sheet point (2, 1).
            const bool inside = x < 6 && y < 3;
            const uint32_t expected = inside ? sheetPixel(x + 2, y + 1) : background;
            ASSERT_EQ(pixelAt(*back, x, y), expected) << x << "," << y;
        }
    // The transparent column of the frame lies off screen here; drawn at (10, 10) it keeps the background.
    drawFrameAt(*back, set, 0, 0, 10, 10);
    // With the hot spot 4 from the left and 2 from the top, the frame starts at (6, 8). Its first
    // column is transparent and must leave the background, and the next pixel comes from sheet x
    // 1.
    EXPECT_EQ(pixelAt(*back, 6, 8), background);
    EXPECT_EQ(pixelAt(*back, 7, 8), sheetPixel(1, 0));

    // A frame or slot number past the end must draw nothing, and it must not stop the caller.
    drawFrameAt(*back, set, 0, 2, 100, 100); // no such frame
    drawFrameAt(*back, set, 1, 0, 100, 100); // no such slot
    EXPECT_EQ(pixelAt(*back, 100, 100), background);
}

TEST_F(SheetTest, BlitRectPlacesAnExplicitSourceRectangle) {
    // The 4 x 2 source lands on x 50 to 53 and y 60 to 61, so the checks take its first pixel, its
    // last, and the one just to the right.
    ASSERT_TRUE(blitRect(*back, {4, 2, 8, 4}, *set.slot(0).surface, {50, 60}, false));
    EXPECT_EQ(pixelAt(*back, 50, 60), sheetPixel(4, 2));
    EXPECT_EQ(pixelAt(*back, 53, 61), sheetPixel(7, 3));
    EXPECT_EQ(pixelAt(*back, 54, 61), background);
    // From x 638 a 4-wide copy would end at 642. blitRect reports failure instead of cutting it,
    // so callers must clip first.
    EXPECT_FALSE(blitRect(*back, {4, 2, 8, 4}, *set.slot(0).surface, {638, 60}, false)) << "unclipped";
}

TEST_F(SheetTest, PointTestsIncludeLeftAndTopEdgesOnly) {
    FramePlacement p;
    // Set by frameRect to the slot that holds the frame, so the hit test below can use its mask
    // without another lookup.
    const ImageSlot* slot = nullptr;
    ASSERT_TRUE(frameRect(set, 0, 0, 100, 50, p, &slot)); // rect (96, 48) to (104, 52)
    ASSERT_EQ(slot, &set.slot(0));
    struct Case {
        int32_t x, y;
        bool hit;
    } cases[] = {
        {97, 48, true},   // top edge
        {96, 49, false},  // left edge, over the transparent column
        {103, 51, true},  // last pixel inside
        {104, 50, false}, // right edge
        {100, 52, false}, // bottom edge
        {100, 47, false}, // above
    };
    // A hit needs the point inside the rectangle and a set mask bit there. (96, 49) passes the
    // first condition but falls on sheet column 0, which is transparent.
    for (const Case& c : cases) EXPECT_EQ(pointHitsFrame(*slot, p, c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Masks of given rows, bits as strings ('#' opaque), padded to 8-byte rows.
struct TestMask {
    // The first row sets the width for the pitch, so there must be at least one row and the others
    // must not be longer.
    explicit TestMask(const std::vector<std::string>& rows) : pitch(maskPitchFor(uint32_t(rows[0].size()))) {
        // Bits start clear, and the lowest bit of a byte is its leftmost pixel: pixel 10 sets bit
        // 2 of byte 1.
        bits.assign(size_t(pitch) * rows.size(), 0);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#') bits[y * pitch + x / 8] |= uint8_t(1u << (x % 8));
    }
    // The view points into this object's bits, so the mask must outlive it.
    MaskView view() const { return {bits.data(), pitch, uint32_t(bits.size() / pitch)}; }
    uint32_t pitch;
    std::vector<uint8_t> bits;
};

TEST(MaskTest, DiagonalNeighboursDoNotOverlap) {
    TestMask a({"#.", ".."});
    TestMask b({"..", ".#"});
    EXPECT_FALSE(masksOverlap(a.view(), {0, 0}, b.view(), {0, 0}, 2, 2));
    // Starting b at column 1 brings its opaque pixel to (0, 1) of the compared area, still one row
    // below the one in a.
    EXPECT_FALSE(masksOverlap(a.view(), {0, 0}, b.view(), {1, 0}, 2, 2)) << "diagonal after moving b";
    EXPECT_TRUE(masksOverlap(a.view(), {0, 0}, b.view(), {1, 1}, 1, 1));
}

TEST(MaskTest, AgreesWithAPixelByPixelTestAtAnyAlignment) {
    // The fixed seed gives the same masks on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        // Widths up to 90 pass 64, so some rows need a second group of 8 bytes, and the random
        // start points make the bits of the two masks line up differently.
        const uint32_t wa = 1 + random() % 90, ha = 1 + random() % 12, wb = 1 + random() % 90,
                       hb = 1 + random() % 12;
        std::vector<std::string> ra(ha), rb(hb);
        // About one pixel in 2 to 41 is opaque. The sparse masks matter because dense ones would
        // nearly always overlap and seldom test the answer false.
        const int density = 2 + int(random() % 40);
        for (auto& r : ra)
            for (uint32_t x = 0; x < wa; ++x) r += random() % density == 0 ? '#' : '.';
        for (auto& r : rb)
            for (uint32_t x = 0; x < wb; ++x) r += random() % density == 0 ? '#' : '.';
        TestMask a(ra), b(rb);
        const Point as{int32_t(random() % wa), int32_t(random() % ha)};
        const Point bs{int32_t(random() % wb), int32_t(random() % hb)};
        // The area is limited to what both masks have left, which keeps the string indexing below
        // in range. A mask 70 wide read from column 60 allows at most 10 columns.
        const int32_t w = 1 + int32_t(random() % std::min(wa - as.x, wb - bs.x));
        const int32_t h = 1 + int32_t(random() % std::min(ha - as.y, hb - bs.y));
        bool expected = false;
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i)
                expected = expected || (ra[as.y + j][as.x + i] == '#' && rb[bs.y + j][bs.x + i] == '#');
        ASSERT_EQ(masksOverlap(a.view(), as, b.view(), bs, w, h), expected) << "round " << round;
    }
}

TEST(MaskTest, BitsOutsideAMaskReadAsClear) {
    TestMask a({"########"});
    EXPECT_FALSE(maskBitAt(a.view(), -1, 0));
    EXPECT_FALSE(maskBitAt(a.view(), 0, 1));
    // The row is padded to 64 bits, so column 64 is the first one past its storage, where an
    // unchecked read would leave the row.
    EXPECT_FALSE(maskBitAt(a.view(), 64, 0));
    EXPECT_TRUE(maskBitAt(a.view(), 7, 0));
    EXPECT_FALSE(masksOverlap(a.view(), {0, 1}, a.view(), {0, 0}, 8, 4));
    // Columns -4 to -1 of the first mask read as clear, and its columns 0 to 3 then meet columns 4
    // to 7 of the second. Starting at -8 puts all eight columns outside, so nothing meets.
    EXPECT_TRUE(masksOverlap(a.view(), {-4, 0}, a.view(), {0, 0}, 8, 1));
    EXPECT_FALSE(masksOverlap(a.view(), {-8, 0}, a.view(), {0, 0}, 8, 1));
}

TEST(MaskTest, AFootprintHitsAFrameOnlyWhereOpaquePixelsMeet) {
    // The slots get only their mask fields, with no surface, because the hit test is decided from
    // masks and placements alone.
    ImageSlot footprint, frame;
    TestMask f({"###", "#.#", "###"});
    TestMask r({"#...", "....", "....", "...."});
    // The pairs hold pointers, so although each pair is copied in the loop, the masks are written
    // into the two slots above.
    for (auto [slot, mask] : {std::pair{&footprint, &f}, std::pair{&frame, &r}}) {
        slot->maskPitch = mask->pitch;
        slot->maskRows = uint32_t(mask->bits.size() / mask->pitch);
        slot->maskBits = std::make_unique<uint8_t[]>(mask->bits.size());
        std::copy(mask->bits.begin(), mask->bits.end(), slot->maskBits.get());
    }
    // Its one opaque pixel is at (100, 100). A footprint at (98, 98) puts its corner (2, 2) there
    // and hits; one at (99, 99) puts its hole (1, 1) there and misses although the rectangles
    // overlap.
    const FramePlacement target{{100, 100, 104, 104}, {0, 0}};
    struct Case {
        int32_t left, top;
        bool hit;
    } cases[] = {
        {98, 98, true},  // the footprint's bottom right corner on the frame's opaque pixel
        {99, 99, false}, // the footprint's hole over it
        {101, 100, false}, {104, 100, false}, // touching the right edge only
        {97, 97, false},                      // diagonal neighbours
    };
    for (const Case& c : cases) {
        const FramePlacement shot{{c.left, c.top, c.left + 3, c.top + 3}, {0, 0}};
        EXPECT_EQ(footprintHitsFrame(footprint, shot, frame, target), c.hit) << c.left << "," << c.top;
    }
}

TEST_F(SheetTest, ALayerDrawsBehindObjectsThenTilesThenFrontObjects) {
    // Two tiles of the test sheet, 8 and 4 pixels apart in a 648-wide world.
    static const uint8_t tiles[] = {0, 1};
    // The world is 8 wider than the 640-pixel screen, so the layer can shift by at most 8. The
    // layer keeps a pointer to this description, which must therefore outlive it.
    static const LayerDesc desc{648, tiles, 2, 0, 1};
    Layer<int> layer;
    layer.desc = &desc;
    layer.behind.push_back(std::make_unique<int>(1));
    layer.front.push_back(std::make_unique<int>(2));
    // Records each object with the offset it was given, which shows the drawing order as well as
    // the scroll.
    std::vector<std::pair<int, uint32_t>> drawn;
    // Behind objects paint (0, 0) and front objects (3, 1); the tiles in between cover (0, 0) only.
    auto draw = [&](int& object, uint32_t offset) {
        drawn.push_back({object, offset});
        back->fill(object == 1 ? Rect{0, 0, 1, 1} : Rect{3, 1, 4, 2}, 0x1234);
    };
    // The value 2560 brings the full shift of 8, and 0 brings none. Both kinds of object receive
    // the same offset.
    layer.draw(*back, set, 2560, draw);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::pair<int, uint32_t>{1, 8}));
    EXPECT_EQ(drawn[1], (std::pair<int, uint32_t>{2, 8}));
    // At offset 8 both tiles lie left of the screen: tile 0 at (-12, -2) to (-4, 2), tile 1 at (-9, 0)
    // to (-5, 2).
    EXPECT_EQ(pixelAt(*back, 0, 0), 0x1234u);

    layer.draw(*back, set, 0, draw);
    EXPECT_EQ(drawn.back().second, 0u);
    // Unshifted, tile 1 spans (-1, 0) to (3, 2) and its sheet part starts at (4, 2), so screen x 0
    // shows sheet x 5. Tile 0 spans (-4, -2) to (4, 2), so column 3 is the one on screen that it
    // alone covers.
    EXPECT_EQ(pixelAt(*back, 0, 0), sheetPixel(5, 2)) << "tile 1 over tile 0 over the behind object";
    EXPECT_EQ(pixelAt(*back, 3, 0), sheetPixel(7, 2)) << "tile 0 alone";
    EXPECT_EQ(pixelAt(*back, 3, 1), 0x1234u) << "the front object over the tiles";
    static const LayerDesc other{640, tiles, 1, 0, 0};
    // Reset drops the objects of both lists and switches to the new description by address, so a
    // layer can be used again without keeping anything from the previous one.
    layer.reset(other);
    EXPECT_TRUE(layer.behind.empty() && layer.front.empty());
    EXPECT_EQ(layer.desc, &other);
}

} // namespace
} // namespace kax
