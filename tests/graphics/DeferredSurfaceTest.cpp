// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Deferred surfaces: whatever anyone looks at is what immediate drawing gives, whatever is left out
// as covered, and whichever source changes before the kept blits are drawn.

#include "platform/display/Surface.h"
#include "platform/display/VisibleParts.h"
#include "tests/support/GraphicsFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace kax {
namespace {

using test::pixelAt;
using test::plainSurface;

// Compares only the bytes of the visible width, since the rows of two surfaces may be padded
// differently. Both must have the same size and depth; the loops take these from `a` alone.
bool samePixels(const Surface& a, const Surface& b) {
    const size_t rowBytes = size_t(a.width()) * a.layout().bytesPerPixel();
    for (uint32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.pixels() + size_t(y) * a.pitch(), b.pixels() + size_t(y) * b.pitch(), rowBytes) !=
            0)
            return false;
    return true;
}

// Area of a set of rectangles, counting overlaps twice: equal to the area of their union only
// when they are disjoint.
int64_t areaOf(const std::vector<Rect>& parts) {
    int64_t area = 0;
    for (const Rect& r : parts) area += int64_t(r.width()) * r.height();
    return area;
}

// Left and top edges are inside, right and bottom ones are not, so rectangles that merely touch
// share no pixel.
bool covered(const std::vector<Rect>& rects, int32_t x, int32_t y) {
    for (const Rect& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

TEST(VisiblePartsTest, LeavesExactlyTheUncoveredPixelsAsDisjointRectangles) {
    struct Case {
        const char* what;
        Rect area;
        std::vector<Rect> covers;
        // A hole in the middle leaves the full bands above and below and one piece on either side,
        // hence 4. The overlapping covers leave x 6 to 10 in rows 0 to 4 and x 0 to 4 in rows 6 to
        // 10, with nothing between, hence 2.
        size_t parts;
    };
    const Case cases[] = {
        {"nothing over it", {0, 0, 10, 10}, {}, 1},
        {"covered whole", {0, 0, 10, 10}, {{-5, -5, 20, 20}}, 0},
        {"a hole in the middle", {0, 0, 10, 10}, {{3, 3, 6, 6}}, 4},
        {"a bottom band, as of ground", {0, 0, 10, 10}, {{-4, 6, 14, 30}}, 1},
        {"two side posts", {0, 0, 10, 10}, {{0, 0, 2, 10}, {8, 0, 10, 10}}, 1},
        {"overlapping covers", {0, 0, 10, 10}, {{0, 0, 6, 6}, {4, 4, 10, 10}}, 2},
        {"covers beside it", {0, 0, 10, 10}, {{10, 0, 20, 10}, {0, 10, 10, 20}}, 1},
        {"touching edges", {0, 0, 10, 10}, {{0, 0, 5, 10}, {5, 0, 10, 5}}, 1},
    };
    // Both vectors are reused for every case, so a call must replace what the one before left in
    // `parts`.
    std::vector<Rect> parts;
    std::vector<int32_t> scratch;
    for (const Case& c : cases) {
        visibleParts(c.area, c.covers, parts, scratch);
        EXPECT_EQ(parts.size(), c.parts) << c.what;
        int64_t uncovered = 0;
        for (int32_t y = c.area.top; y < c.area.bottom; ++y)
            for (int32_t x = c.area.left; x < c.area.right; ++x) {
                const bool hidden = covered(c.covers, x, y);
                uncovered += hidden ? 0 : 1;
                ASSERT_EQ(covered(parts, x, y), !hidden) << c.what << " at " << x << "," << y;
            }
        // The pixel loop has shown that the parts cover the right pixels, so a larger sum can only
        // come from a pixel covered twice.
        EXPECT_EQ(areaOf(parts), uncovered) << c.what << ": parts overlap";
    }
}

// Sheets like the game's: some rows opaque all across (ground), the rest with holes.
std::unique_ptr<Surface> sheet(uint32_t width, uint32_t height, uint32_t depth, uint32_t key,
                               std::mt19937& random) {
    auto s = plainSurface(width, height, depth);
    const uint32_t mask = depth == 16 ? 0xFFFF : 0xFFFFFF;
    for (uint32_t y = 0; y < height; ++y) {
        // The lower half has no holes, so its rows can hide what lies below them, while the rows
        // above mix drawn pixels and holes.
        const bool ground = y >= height / 2;
        for (uint32_t x = 0; x < width; ++x) {
            const bool hole = !ground && random() % 4 == 0;
            // Bit 8 is set in every drawn pixel, so a random value cannot turn out to be the key 3
            // and make an unplanned hole.
            const uint32_t v = hole ? key : 0x100 | (random() & mask);
            EXPECT_TRUE(s->fill({int32_t(x), int32_t(y), int32_t(x) + 1, int32_t(y) + 1}, v));
        }
    }
    s->setColorKey(key);
    return s;
}

class DeferredSurfaceTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(DeferredSurfaceTest, RandomFramesLookTheSameAsImmediateDrawing) {
    const uint32_t depth = GetParam();
    // The seed depends only on the depth, so a failing frame number comes up again in the next
    // run.
    std::mt19937 random(depth * 7);
    const uint32_t key = 0x000003;
    std::vector<std::unique_ptr<Surface>> sheets;
    for (int i = 0; i < 3; ++i) sheets.push_back(sheet(90 + 30 * i, 80, depth, key, random));
    sheets.push_back(sheet(100, 60, depth, key, random));
    sheets.back()->clearColorKey(); // an opaque backdrop
    auto deferred = plainSurface(200, 150, depth);
    auto immediate = plainSurface(200, 150, depth);
    deferred->setDeferred(true);
    for (int frame = 0; frame < 60; ++frame) {
        const int blits = 1 + int(random() % 12);
        for (int b = 0; b < blits; ++b) {
            const Surface& from = *sheets[random() % sheets.size()];
            const int32_t w = 1 + int32_t(random() % from.width()), h = 1 + int32_t(random() % from.height());
            // The start is chosen from what the size leaves over, so the source rectangle stays
            // inside its sheet; at full width the remainder is taken by 1 and gives 0.
            const int32_t sx = int32_t(random() % (from.width() - uint32_t(w) + 1));
            const int32_t sy = int32_t(random() % (from.height() - uint32_t(h) + 1));
            // Now and then a rectangle that leaves the target: refused by both.
            const int32_t dx = int32_t(random() % 220) - 10, dy = int32_t(random() % 170) - 10;
            const Rect to{dx, dy, dx + w, dy + h}, source{sx, sy, sx + w, sy + h};
            const bool keyed = random() % 5 != 0;
            // The results must agree at the time of the call: a deferred blit has to refuse a bad
            // rectangle at once, not when it is drawn.
            ASSERT_EQ(deferred->blit(to, from, source, keyed), immediate->blit(to, from, source, keyed));
        }
        if (frame % 7 == 3) { // a fill between blits keeps its place in the order
            const Rect r{10, 10, 60, 40};
            ASSERT_TRUE(deferred->fill(r, 0x1234));
            ASSERT_TRUE(immediate->fill(r, 0x1234));
            // Skips the comparison, which would read the deferred surface. Whatever it still keeps
            // then runs on into the blits of the next frame.
            continue;
        }
        ASSERT_TRUE(samePixels(*deferred, *immediate)) << "frame " << frame;
    }
}

TEST_P(DeferredSurfaceTest, KeptBlitsSeeTheSourceAsItWasWhenTheyWereMade) {
    const uint32_t depth = GetParam();
    const uint32_t key = 3;
    auto source = plainSurface(8, 8, depth);
    auto back = plainSurface(8, 8, depth);
    back->setDeferred(true);
    struct Change {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. An ASSERT inside one
        // leaves only the lambda, not the test.
        void (*apply)(Surface&);
    };
    const Change changes[] = {
        {"fill",
         [](Surface& s) {
             ASSERT_TRUE(s.fill({0, 0, 8, 8}, 0x77));
         }},
        {"lock",
         [](Surface& s) {
             uint8_t* p = nullptr;
             int32_t pitch = 0;
             ASSERT_TRUE(s.lock(p, pitch));
             std::memset(p, 0x11, size_t(pitch) * 8);
             s.unlock();
         }},
        {"new key", [](Surface& s) { s.setColorKey(5); }},
        {"blit into it",
         [](Surface& s) {
             auto other = plainSurface(8, 8, s.bitsPerPixel());
             ASSERT_TRUE(other->fill({0, 0, 8, 8}, 0x22));
             ASSERT_TRUE(s.blit({0, 0, 8, 8}, *other, {0, 0, 8, 8}, false));
         }},
    };
    for (const Change& change : changes) {
        // The left four columns become the key and the right four hold 5. Over a target of 9, the
        // blit must give 9 on the left and 5 on the right.
        ASSERT_TRUE(source->fill({0, 0, 8, 8}, 5));
        ASSERT_TRUE(source->fill({0, 0, 4, 8}, key));
        // Set in each round, because the "new key" change leaves the source with 5 as its key.
        source->setColorKey(key);
        ASSERT_TRUE(back->fill({0, 0, 8, 8}, 9));
        ASSERT_TRUE(back->blit({0, 0, 8, 8}, *source, {0, 0, 8, 8}, true));
        // The target has not been read since the blit, so the blit may still be waiting. Drawn
        // late with the changed source it would go wrong: with 5 as the key, for example, the
        // right half would stay 9 and the left would show 3.
        change.apply(*source);
        EXPECT_EQ(pixelAt(*back, 1, 1), 9u) << change.what;
        EXPECT_EQ(pixelAt(*back, 6, 1), 5u) << change.what;
    }
    // A source that goes away first leaves its pixels drawn.
    auto shortLived = plainSurface(8, 8, depth);
    ASSERT_TRUE(shortLived->fill({0, 0, 8, 8}, 0x44));
    ASSERT_TRUE(back->blit({0, 0, 8, 8}, *shortLived, {0, 0, 8, 8}, false));
    shortLived.reset();
    EXPECT_EQ(pixelAt(*back, 3, 3), 0x44u);
}

TEST_P(DeferredSurfaceTest, ADeferredSurfaceReadByAnotherIsDrawnInOrder) {
    const uint32_t depth = GetParam();
    auto a = plainSurface(4, 4, depth);
    auto b = plainSurface(4, 4, depth);
    auto paint = plainSurface(4, 4, depth);
    a->setDeferred(true);
    b->setDeferred(true);
    ASSERT_TRUE(paint->fill({0, 0, 4, 4}, 0x10));
    ASSERT_TRUE(a->blit({0, 0, 4, 4}, *paint, {0, 0, 4, 4}, false)); // a: 0x10
    ASSERT_TRUE(b->blit({0, 0, 4, 4}, *a, {0, 0, 4, 4}, false));     // b copies a as it is now
    ASSERT_TRUE(paint->fill({0, 0, 4, 4}, 0x20));
    ASSERT_TRUE(a->blit({0, 0, 4, 4}, *paint, {0, 0, 4, 4}, false)); // a: 0x20 afterwards
    EXPECT_EQ(pixelAt(*a, 0, 0), 0x20u);
    EXPECT_EQ(pixelAt(*b, 0, 0), 0x10u);
    // Within one surface a blit sees what was kept before it.
    ASSERT_TRUE(a->blit({0, 0, 4, 2}, *paint, {0, 0, 4, 2}, false));
    ASSERT_TRUE(paint->fill({0, 0, 4, 4}, 0x30));
    // The upper two rows are copied onto the lower two, so source and target do not overlap, but
    // the copy has to wait for the blit into the upper rows.
    ASSERT_TRUE(a->blit({0, 2, 4, 4}, *a, {0, 0, 4, 2}, false));
    EXPECT_EQ(pixelAt(*a, 0, 3), 0x20u);
}

TEST_P(DeferredSurfaceTest, ARowWithOneHoleAtEitherEndCoversNothingBelowTheHole) {
    const uint32_t depth = GetParam();
    const uint32_t key = 3, ground = 0x40, backdrop = 0x60;
    // The hole is in the first or last column, where a test for a fully opaque row could most
    // easily miss it.
    for (const int32_t hole : {0, 79}) {
        auto front = plainSurface(80, 80, depth);
        ASSERT_TRUE(front->fill({0, 0, 80, 80}, ground));
        ASSERT_TRUE(front->fill({hole, 0, hole + 1, 80}, key));
        front->setColorKey(key);
        auto back = plainSurface(80, 80, depth);
        back->setDeferred(true);
        ASSERT_TRUE(back->fill({0, 0, 80, 80}, backdrop));
        auto paint = plainSurface(80, 80, depth);
        ASSERT_TRUE(paint->fill({0, 0, 80, 80}, 0x50));
        ASSERT_TRUE(back->blit({0, 0, 80, 80}, *paint, {0, 0, 80, 80}, false));
        ASSERT_TRUE(back->blit({0, 0, 80, 80}, *front, {0, 0, 80, 80}, true));
        // If the row counted as covered whole, the blit of `paint` would be left out there and the
        // hole would show the backdrop, 0x60, instead of 0x50.
        EXPECT_EQ(pixelAt(*back, hole, 40), 0x50u) << "hole at " << hole;
        EXPECT_EQ(pixelAt(*back, 40, 40), ground);
    }
}

// A sheet remembers which rows of a rectangle it covers whole; a new hole must be seen.
TEST_P(DeferredSurfaceTest, CoversFollowTheSheetWhenItChanges) {
    const uint32_t depth = GetParam();
    const uint32_t key = 3, ground = 0x40;
    auto front = plainSurface(80, 80, depth);
    ASSERT_TRUE(front->fill({0, 0, 80, 80}, ground));
    front->setColorKey(key);
    auto paint = plainSurface(80, 80, depth);
    ASSERT_TRUE(paint->fill({0, 0, 80, 80}, 0x50));
    auto back = plainSurface(80, 80, depth);
    back->setDeferred(true);
    // The blits may be kept until pixelAt reads the target, so what `front` covers is decided anew
    // for each frame.
    auto frame = [&] {
        ASSERT_TRUE(back->blit({0, 0, 80, 80}, *paint, {0, 0, 80, 80}, false));
        ASSERT_TRUE(back->blit({0, 0, 80, 80}, *front, {0, 0, 80, 80}, true));
    };
    frame();
    EXPECT_EQ(pixelAt(*back, 40, 70), ground);
    // One pixel in a row that the first frame may have noted as opaque. With the old note, `paint`
    // would be left out here and the 0x40 of the first frame would remain.
    ASSERT_TRUE(front->fill({40, 70, 41, 71}, key));
    frame();
    EXPECT_EQ(pixelAt(*back, 40, 70), 0x50u);
    front->setColorKey(ground); // now the ground is the hole
    frame();
    // Every pixel of `front` is now a hole except (40, 70), whose value 3 is no longer the key, so
    // another place is looked at.
    EXPECT_EQ(pixelAt(*back, 20, 20), 0x50u);
}

// These depths store a pixel in 2, 3 and 4 bytes, so each test runs once for every pixel size.
INSTANTIATE_TEST_SUITE_P(Depths, DeferredSurfaceTest, ::testing::Values(16u, 24u, 32u));

} // namespace
} // namespace kax
