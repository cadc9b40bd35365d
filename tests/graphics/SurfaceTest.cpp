// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Software surfaces: keyed and plain blits in every layout, refused rectangles, fills.

#include "platform/display/Surface.h"

#include "platform/display/RowCopy.h"
#include "tests/support/GraphicsFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace kax {
namespace {

using test::pixelAt;
using test::plainSurface;

// Draws into surfaces, then reads them back with pixelAt and compares them with values the tests
// kept or worked out themselves, so the blit code never supplies its own expectation. The depth
// tests run for 16, 24 and 32 bits, first between two surfaces, then within one. RowCopyTest calls
// the row routines directly on byte buffers, and the last tests cover refused calls. setPixel is a
// fill of one pixel, so the blit tests rest on fill working; its ASSERT leaves only setPixel, and
// the calling test runs on.
void setPixel(Surface& s, int32_t x, int32_t y, uint32_t v) {
    ASSERT_TRUE(s.fill({x, y, x + 1, y + 1}, v));
}

// Each depth: narrow keyed blits blend whole rows, wide ones copy their opaque stretches.
class SurfaceDepthTest : public ::testing::TestWithParam<uint32_t> {
protected:
    const uint32_t depth = GetParam();
};

TEST_P(SurfaceDepthTest, KeyedBlitSkipsKeyPixelsAtEveryRowLength) {
    const uint32_t key = 0x000003, background = 0x000777;
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(depth);
    // Lengths around the vector widths catch wrong tails; odd widths give padded pitches.
    for (uint32_t width = 1; width <= 37; ++width) {
        auto sheet = plainSurface(width, 3, depth);
        // The two columns left of the blit, three right of it and one row above and below must
        // keep the background.
        auto target = plainSurface(width + 5, 4, depth);
        std::vector<uint32_t> values(width * 3);
        for (uint32_t i = 0; i < values.size(); ++i) {
            // Bit 16 keeps opaque values apart from the key and the background in 24 and 32 bits.
            // In 16 bits it is masked off and a random value may equal the key, so the check below
            // compares values instead of remembering which pixels were meant as key.
            values[i] = random() % 3 == 0 ? key : 0x10000 | (random() & 0xFFFF);
            if (depth == 16) values[i] &= 0xFFFF;
            setPixel(*sheet, int32_t(i % width), int32_t(i / width), values[i]);
        }
        sheet->setColorKey(key);
        ASSERT_TRUE(target->fill({0, 0, int32_t(width) + 5, 4}, background));
        ASSERT_TRUE(target->blit({2, 1, 2 + int32_t(width), 3}, *sheet, {0, 1, int32_t(width), 3}, true));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < int32_t(width) + 5; ++x) {
                uint32_t expected = background;
                if (y >= 1 && y < 3 && x >= 2 && x < 2 + int32_t(width)) {
                    // Source and destination both start at row 1, so y needs no offset and x only
                    // loses the left margin of 2. With width 4, target pixel (3, 2) is values[2 *
                    // 4 + 1], index 9.
                    const uint32_t v = values[uint32_t(y) * width + uint32_t(x - 2)];
                    if (v != key) expected = v;
                }
                ASSERT_EQ(pixelAt(*target, x, y), expected) << "width " << width << " at " << x << "," << y;
            }
    }
}

TEST_P(SurfaceDepthTest, KeyedBlitFromAnyPartOfAWideSheet) {
    const uint32_t key = 0x000003, background = 0x000777;
    const int32_t width = 300, height = 6;
    std::mt19937 random(depth + 1);
    auto sheet = plainSurface(width, height, depth);
    std::vector<uint32_t> values(size_t(width) * height);
    // Runs of opaque and transparent pixels of random lengths, as in pictures.
    bool opaque = true;
    for (size_t i = 0; i < values.size();) {
        const size_t run = 1 + random() % 40;
        for (size_t k = 0; k < run && i < values.size(); ++k, ++i) {
            // For these 1800 pixels each opaque value belongs to one position and lies between
            // 0x100 and 0x807, so it never equals the key and a pixel read from the wrong place
            // shows up.
            values[i] = opaque ? 0x100u + uint32_t(i % 0xF000) : key;
            setPixel(*sheet, int32_t(i % width), int32_t(i / width), values[i]);
        }
        opaque = !opaque;
    }
    sheet->setColorKey(key);
    auto target = plainSurface(100, height, depth);
    for (int round = 0; round < 200; ++round) {
        const int32_t left = int32_t(random() % (width - 1));
        // Keeps the blit inside both the sheet and the target's 100 columns: with left at 298 the
        // limit is min(100, 2), so w is 1 or 2.
        const int32_t w = 1 + int32_t(random() % std::min(100, width - left));
        const int32_t top = int32_t(random() % height);
        const int32_t h = 1 + int32_t(random() % (height - top));
        // Without this refill, pixels of the previous round would show where key pixels are
        // skipped.
        ASSERT_TRUE(target->fill({0, 0, 100, height}, background));
        ASSERT_TRUE(target->blit({0, 0, w, h}, *sheet, {left, top, left + w, top + h}, true));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                const uint32_t v = x < w ? values[size_t(top + y) * width + size_t(left + x)] : background;
                ASSERT_EQ(pixelAt(*target, x, y), v == key ? background : v)
                    << "from " << left << "," << top << " at " << x << "," << y;
            }
    }
    // New pixels after a lock are seen by the next keyed blit.
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(sheet->lock(pixels, pitch));
    std::memset(pixels, 0, size_t(pitch) * height);
    sheet->unlock();
    // 0 is not the key, so the whole row is now opaque. Pixel 50 of the target held the background
    // or an opaque value, both nonzero, so reading 0 shows that the new pixels arrived.
    ASSERT_TRUE(target->blit({0, 0, 100, 1}, *sheet, {0, 0, 100, 1}, true));
    EXPECT_EQ(pixelAt(*target, 50, 0), 0u);
}

TEST_P(SurfaceDepthTest, PlainBlitCopiesKeyPixelsAndAKeyedBlitWithoutKeyCopiesAll) {
    auto sheet = plainSurface(4, 1, depth);
    auto target = plainSurface(4, 1, depth);
    setPixel(*sheet, 0, 0, 5);
    setPixel(*sheet, 1, 0, 6);
    ASSERT_TRUE(target->fill({0, 0, 4, 1}, 9));
    ASSERT_TRUE(target->blit({0, 0, 2, 1}, *sheet, {0, 0, 2, 1}, true)); // no key set yet
    EXPECT_EQ(pixelAt(*target, 0, 0), 5u);
    sheet->setColorKey(5);
    ASSERT_TRUE(target->fill({0, 0, 4, 1}, 9));
    // The key is set by now, but the last argument turns keying off, so the 5 must arrive like
    // other pixels.
    ASSERT_TRUE(target->blit({0, 0, 2, 1}, *sheet, {0, 0, 2, 1}, false));
    EXPECT_EQ(pixelAt(*target, 0, 0), 5u);
    EXPECT_EQ(pixelAt(*target, 1, 0), 6u);
}

TEST_P(SurfaceDepthTest, KeyedBlitWithinOneSurfaceSkipsKeyPixels) {
    const uint32_t key = 0x000003;
    // Row 0 holds the sprite, row 1 the background it is blitted onto; lengths cover the vector tails.
    for (int32_t width = 1; width <= 21; ++width) {
        auto s = plainSurface(uint32_t(width), 2, depth);
        for (int32_t x = 0; x < width; ++x) {
            setPixel(*s, x, 0, x % 3 == 1 ? key : 0x100 + uint32_t(x));
            setPixel(*s, x, 1, 0x777);
        }
        s->setColorKey(key);
        ASSERT_TRUE(s->blit({0, 1, width, 2}, *s, {0, 0, width, 1}, true));
        for (int32_t x = 0; x < width; ++x)
            ASSERT_EQ(pixelAt(*s, x, 1), x % 3 == 1 ? 0x777u : 0x100u + uint32_t(x)) << width << " at " << x;
    }
}

TEST_P(SurfaceDepthTest, KeyedBlitWithinOneRowCopiesAsThroughABuffer) {
    const uint32_t key = 0x000003;
    // The source is columns 5 to 44; the shifts move it to start at 2, 6 and 10, so it overlaps
    // itself in both directions. With shift 5 the copy ends at column 49, the last of the surface.
    for (const int32_t shift : {-3, 1, 5}) {
        const int32_t width = 40;
        auto s = plainSurface(uint32_t(width + 10), 1, depth);
        std::vector<uint32_t> before(size_t(width) + 10);
        for (int32_t x = 0; x < width + 10; ++x) {
            before[size_t(x)] = x % 4 == 1 ? key : 0x100 + uint32_t(x);
            setPixel(*s, x, 0, before[size_t(x)]);
        }
        s->setColorKey(key);
        ASSERT_TRUE(s->blit({5 + shift, 0, 5 + shift + width, 1}, *s, {5, 0, 5 + width, 1}, true));
        for (int32_t x = 0; x < width + 10; ++x) {
            const int32_t from = x - shift;
            // The range test comes first because from is negative for small x when the shift is
            // positive. With shift 1, pixel 6 comes from pixel 5, a key pixel, and keeps its
            // 0x106, while pixel 7 takes 0x106 from pixel 6.
            const bool copied = from >= 5 && from < 5 + width && before[size_t(from)] != key;
            ASSERT_EQ(pixelAt(*s, x, 0), copied ? before[size_t(from)] : before[size_t(x)])
                << "shift " << shift << " at " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SurfaceDepthTest, ::testing::Values(16u, 24u, 32u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::to_string(info.param) + "Bits";
                         });

// Rows copy like pixel-by-pixel copying, for every row length around the vector widths, rows going
// down and up, keyed and whole.
TEST(RowCopyTest, CopiesExactlyTheRightPixels) {
    std::mt19937 random(5);
    const uint32_t key = 3;
    for (const uint32_t bytes : {2u, 3u, 4u})
        for (const bool keyed : {false, true})
            for (uint32_t pixels = 1; pixels <= 70; ++pixels) {
                // Two rows of each, 7 bytes apart beyond the row, the destination's rows upwards.
                const ptrdiff_t pitch = ptrdiff_t(pixels * bytes + 7);
                std::vector<uint8_t> source(size_t(pitch) * 2), destination(size_t(pitch) * 2);
                for (uint8_t& b : source) b = uint8_t(random());
                // p runs through the pixels of both rows. With 5 pixels of 3 bytes the pitch is
                // 22, so p = 7 is row 1, column 2, at byte 22 + 6 = 28.
                for (uint32_t p = 0; p < pixels * 2; ++p)
                    if (random() % 3 == 0)
                        std::memcpy(&source[(p / pixels) * pitch + (p % pixels) * bytes], &key, bytes);
                for (uint8_t& b : destination) b = uint8_t(random());
                std::vector<uint8_t> expected = destination;
                for (uint32_t p = 0; p < pixels * 2; ++p) {
                    const uint8_t* from = &source[(p / pixels) * pitch + (p % pixels) * bytes];
                    uint8_t* to = &expected[(1 - p / pixels) * pitch + (p % pixels) * bytes];
                    if (!keyed || std::memcmp(from, &key, bytes) != 0) std::memcpy(to, from, bytes);
                }
                // The destination starts at its second row and steps back by a negative pitch,
                // which matches the swapped rows in expected.
                const PixelRows rows{destination.data() + pitch, -pitch, source.data(), pitch, pixels, 2};
                if (keyed)
                    copyRowsKeyed(rows, bytes, key);
                else
                    copyRows(rows, bytes);
                // Whole buffers are compared, so a write that changes the 7-byte gaps fails too.
                ASSERT_EQ(destination, expected) << bytes << " bytes, keyed " << keyed << ", " << pixels;
            }
}

TEST(SurfaceTest, RefusesRectanglesOutsideEitherSurfaceAndWritesNothing) {
    auto sheet = plainSurface(10, 10, 16);
    auto target = plainSurface(20, 10, 16);
    ASSERT_TRUE(sheet->fill({0, 0, 10, 10}, 0x1234));
    struct Case {
        Rect destination;
        Rect source;
        bool destinationOutside;
    } cases[] = {
        {{-1, 0, 4, 5}, {0, 0, 5, 5}, true},  {{16, 0, 21, 5}, {0, 0, 5, 5}, true},
        {{0, -2, 5, 3}, {0, 0, 5, 5}, true},  {{0, 6, 5, 11}, {0, 0, 5, 5}, true},
        {{0, 0, 0, 5}, {0, 0, 0, 5}, true},   {{5, 0, 0, 5}, {5, 0, 0, 5}, true},
        {{0, 0, 5, 5}, {-1, 0, 4, 5}, false}, {{0, 0, 5, 5}, {6, 0, 11, 5}, false},
        {{0, 0, 5, 5}, {0, 6, 5, 11}, false}, {{0, 0, 5, 5}, {0, 0, 6, 5}, false},
        {{0, 0, 5, 5}, {0, 0, 5, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(target->blit(c.destination, *sheet, c.source, false))
            << c.destination.left << "," << c.destination.top << " from " << c.source.left << ","
            << c.source.top;
        // The flag also marks the empty and the inverted rectangle, which fill must refuse as
        // well. In the other cases the destination is valid, and a fill there would succeed and
        // spoil the zero check below.
        if (c.destinationOutside) {
            EXPECT_FALSE(target->fill(c.destination, 0x1234)) << c.destination.left;
        }
    }
    // The sheet holds 0x1234 and the target started as 0, so even a partial copy from a refused
    // call would show.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x) ASSERT_EQ(pixelAt(*target, x, y), 0u);

    auto deep = plainSurface(10, 10, 32);
    EXPECT_FALSE(target->blit({0, 0, 5, 5}, *deep, {0, 0, 5, 5}, false)) << "layouts differ";
}

TEST(SurfaceTest, ALockedSurfaceRefusesBlitsUntilUnlocked) {
    auto s = plainSurface(4, 4, 32);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(s->lock(pixels, pitch));
    EXPECT_EQ(pitch, 16);
    uint8_t* again = nullptr;
    EXPECT_FALSE(s->lock(again, pitch));
    EXPECT_FALSE(s->fill({0, 0, 1, 1}, 1));
    s->unlock();
    EXPECT_TRUE(s->fill({0, 0, 1, 1}, 1));
}

} // namespace
} // namespace kax
