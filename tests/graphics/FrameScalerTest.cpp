// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scaled window picture against a plain per-pixel reference: pixel repetition at whole factors,
// bilinear filtering at any other size, from every depth; and a frame with a few changed rows
// writes just the picture rows that depend on them, with the same result as a whole redraw.

#include "platform/display/FrameScaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace kax {
namespace {

// Builds a 640 x 480 frame of noise and stripes, has FrameScaler scale it into a window-sized
// buffer, and judges the result pixel by pixel. The place from placePicture goes both to
// configure, which must precede scale, and to referencePixel, so scaler and reference work on the
// same rectangle and factor. One test draws whole frames and also checks that everything around
// the picture stays untouched. The other draws whole, alters some frame rows, draws again into the
// same buffer with row flags, and compares that with a fresh full draw.
constexpr uint32_t FrameWidth = 640, FrameHeight = 480;
// Its top byte is 0x12, so no pixel written with the opaque top byte 0xFF can be mistaken for it.
constexpr uint32_t Untouched = 0x12345678;

// Rows carry 12 spare bytes, so at 16 bits the pitch is 1292 rather than 1280; code that steps by
// width instead of pitch reads shifted rows.
struct Frame {
    uint32_t bytesPerPixel;
    int32_t pitch;
    std::vector<uint8_t> pixels;

    // The seed fixes the noise, so a failing pixel fails again on the next run.
    Frame(uint32_t depth, uint32_t seed)
        : bytesPerPixel(depth / 8), pitch(int32_t(FrameWidth * (depth / 8) + 12)) {
        pixels.resize(size_t(pitch) * FrameHeight);
        std::mt19937 random(seed);
        // Flat areas, hard edges and noise: every kind of neighbourhood the filter meets.
        for (uint32_t y = 0; y < FrameHeight; ++y)
            for (uint32_t x = 0; x < FrameWidth; ++x) {
                // Blocks of 37 x 23 pixels: those whose block column plus block row is a multiple
                // of three hold noise, the others black and white stripes nine columns wide. At y
                // 0, x 40 is black (40 / 9 = 4, even) and x 45 is white (5, odd).
                const uint32_t value =
                    (x / 37 + y / 23) % 3 == 0 ? uint32_t(random()) : ((x / 9) % 2) * 0xFFFFFFFFu;
                std::memcpy(pixels.data() + size_t(y) * size_t(pitch) + x * bytesPerPixel, &value,
                            bytesPerPixel);
            }
    }
    // The pixel's three channels at 8 bits: 5 and 6 bits widen by repeating their top bits.
    std::array<double, 3> channels(uint32_t x, uint32_t y) const {
        // Must start at zero, since the copy fills just two or three bytes at 16 and 24 bits.
        uint32_t p = 0;
        std::memcpy(&p, pixels.data() + size_t(y) * size_t(pitch) + x * bytesPerPixel, bytesPerPixel);
        // Channels come lowest byte first, the order in which referencePixel shifts them back by 8
        // * k.
        if (bytesPerPixel != 2) return {double(p & 0xFF), double((p >> 8) & 0xFF), double((p >> 16) & 0xFF)};
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return {double((b << 3) | (b >> 2)), double((g << 2) | (g >> 4)), double((r << 3) | (r >> 2))};
    }
};

// A picture pixel's centre mapped into the frame, kept inside it.
double sampleAt(int32_t i, int32_t pictureSize, uint32_t frameSize) {
    // At 1024 picture columns for 640, column 0 maps to 0.5 * 0.625 - 0.5 = -0.1875 and is clamped
    // to 0; column 1023 maps to 639.1875 and is clamped to 639. At 320 columns, column 0 maps to
    // 0.5, an even mix of frame columns 0 and 1.
    const double at = (i + 0.5) * double(frameSize) / double(pictureSize) - 0.5;
    return std::clamp(at, 0.0, double(frameSize - 1));
}

// px and py count from the picture's corner, not the window's. A whole factor divides them down to
// one frame pixel; otherwise four neighbours are weighted in double precision and rounded once at
// the end.
uint32_t referencePixel(const Frame& frame, const PicturePlace& place, int32_t px, int32_t py) {
    std::array<double, 3> value{};
    if (place.wholeFactor != 0) {
        value = frame.channels(uint32_t(px) / place.wholeFactor, uint32_t(py) / place.wholeFactor);
    } else {
        const double sx = sampleAt(px, place.picture.width(), FrameWidth);
        const double sy = sampleAt(py, place.picture.height(), FrameHeight);
        const uint32_t x0 = uint32_t(sx), y0 = uint32_t(sy);
        // At the last column or row the weight of the further neighbour is 0, but it is still
        // read, so its index has to stay inside the frame.
        const uint32_t x1 = std::min(x0 + 1, FrameWidth - 1), y1 = std::min(y0 + 1, FrameHeight - 1);
        const double fx = sx - x0, fy = sy - y0;
        const auto a = frame.channels(x0, y0), b = frame.channels(x1, y0);
        const auto c = frame.channels(x0, y1), d = frame.channels(x1, y1);
        for (int k = 0; k < 3; ++k)
            value[size_t(k)] = (a[size_t(k)] * (1 - fx) + b[size_t(k)] * fx) * (1 - fy) +
                               (c[size_t(k)] * (1 - fx) + d[size_t(k)] * fx) * fy;
    }
    uint32_t pixel = 0xFF000000;
    for (int k = 0; k < 3; ++k) pixel |= uint32_t(std::lround(value[size_t(k)])) << (8 * k);
    return pixel;
}

// A window buffer with three spare pixels per row, all preset to Untouched, so writes past the
// row's end show up.
struct Output {
    int32_t width, height, pitchPixels;
    std::vector<uint32_t> pixels;
    Output(int32_t w, int32_t h)
        : width(w), height(h), pitchPixels(w + 3), pixels(size_t(w + 3) * size_t(h), Untouched) {}
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(pitchPixels) + size_t(x)]; }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    ptrdiff_t pitch() const { return ptrdiff_t(pitchPixels) * 4; }
};

// Compares byte by byte, the top one included, so a missing 0xFF there counts as an error too. The
// casts to int keep a negative difference from wrapping.
int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int k = 0; k < 32; k += 8)
        most = std::max(most, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    return most;
}

struct SizeCase {
    int32_t width, height;
    uint32_t wholeFactor; // expected
};
constexpr SizeCase Sizes[] = {
    {1280, 960, 2},  // twice
    {1366, 768, 0},  // the 4:3 fit, 1024 x 768
    {1920, 1200, 2}, // twice, bars all round
    {2000, 1500, 3}, // three times
    {1003, 700, 0},  // a fit whose width is no multiple of four
    {320, 240, 0},   // smaller than the frame
};

TEST(FrameScaler, MatchesThePlainScaleWithinOneStep) {
    for (uint32_t depth : {16u, 24u, 32u}) {
        const Frame frame(depth, depth);
        for (const SizeCase& size : Sizes) {
            const PicturePlace place = placePicture(size.width, size.height, FrameWidth, FrameHeight);
            ASSERT_EQ(place.wholeFactor, size.wholeFactor) << size.width;
            FrameScaler scaler;
            scaler.configure(FrameWidth, FrameHeight, depth, place);
            Output out(size.width, size.height);
            std::vector<RowSpan> written;
            scaler.scale(frame.pixels.data(), frame.pitch, nullptr, out.bytes(), out.pitch(), written);
            ASSERT_EQ(written.size(), 1u);
            EXPECT_EQ(written[0].first, place.picture.top);
            EXPECT_EQ(written[0].end, place.picture.bottom);
            int worst = 0, outside = 0;
            // Runs over the spare columns as well, which count as outside.
            for (int32_t y = 0; y < size.height; ++y)
                for (int32_t x = 0; x < out.pitchPixels; ++x) {
                    const bool inside = x >= place.picture.left && x < place.picture.right &&
                                        y >= place.picture.top && y < place.picture.bottom;
                    if (!inside) {
                        outside += out.at(x, y) != Untouched;
                        continue;
                    }
                    const uint32_t expected =
                        referencePixel(frame, place, x - place.picture.left, y - place.picture.top);
                    worst = std::max(worst, channelDistance(out.at(x, y), expected));
                }
            // Repetition copies pixels and must match exactly; filtered values may be one step off
            // the rounded reference.
            EXPECT_LE(worst, place.wholeFactor != 0 ? 0 : 1) << depth << " bits at " << size.width;
            EXPECT_EQ(outside, 0) << "written beside the picture: " << depth << " bits at " << size.width;
        }
    }
}

TEST(FrameScaler, ChangedRowsRedrawJustWhatDependsOnThem) {
    for (const SizeCase& size : {Sizes[0], Sizes[1], Sizes[5]}) {
        Frame frame(16, 1);
        const PicturePlace place = placePicture(size.width, size.height, FrameWidth, FrameHeight);
        FrameScaler scaler;
        scaler.configure(FrameWidth, FrameHeight, 16, place);
        Output out(size.width, size.height);
        std::vector<RowSpan> written;
        scaler.scale(frame.pixels.data(), frame.pitch, nullptr, out.bytes(), out.pitch(), written);

        std::vector<uint8_t> changed(FrameHeight, 0);
        // The first and last rows, two adjacent ones and one alone.
        for (uint32_t y : {0u, 100u, 101u, 250u, 479u}) {
            changed[y] = 1;
            std::memset(frame.pixels.data() + size_t(y) * size_t(frame.pitch), 0x5A, FrameWidth * 2);
        }
        const Output before = out;
        // Leaves only the spans of the partial draw for the checks below.
        written.clear();
        scaler.scale(frame.pixels.data(), frame.pitch, changed.data(), out.bytes(), out.pitch(), written);

        Output whole(size.width, size.height);
        std::vector<RowSpan> all;
        scaler.scale(frame.pixels.data(), frame.pitch, nullptr, whole.bytes(), whole.pitch(), all);
        auto isWritten = [&](int32_t y) {
            return std::any_of(written.begin(), written.end(),
                               [&](const RowSpan& s) { return y >= s.first && y < s.end; });
        };
        for (int32_t y = 0; y < size.height; ++y) {
            const bool rowChanged = !std::equal(&before.pixels[size_t(y) * size_t(out.pitchPixels)],
                                                &before.pixels[size_t(y + 1) * size_t(out.pitchPixels)],
                                                &out.pixels[size_t(y) * size_t(out.pitchPixels)]);
            ASSERT_TRUE(std::equal(&out.pixels[size_t(y) * size_t(out.pitchPixels)],
                                   &out.pixels[size_t(y + 1) * size_t(out.pitchPixels)],
                                   &whole.pixels[size_t(y) * size_t(out.pitchPixels)]))
                << "row " << y << " at " << size.width << " differs from a whole redraw";
            // One direction only: a row may be redrawn and reported yet come out the same.
            if (rowChanged) {
                EXPECT_TRUE(isWritten(y)) << "row " << y << " changed but is not reported";
            }
        }
        // Far fewer rows than the picture's were written.
        int32_t rows = 0;
        for (const RowSpan& s : written) rows += s.end - s.first;
        // Allows, for each of the five rows, twice the whole part of the scale plus two: 40 of 960
        // rows at twice the size, 30 of 768 at 1.6 times, 20 of 240 at half.
        EXPECT_LE(rows, 5 * 2 * int32_t(place.picture.height() / int32_t(FrameHeight) + 2)) << size.width;
    }
}

} // namespace
} // namespace kax
