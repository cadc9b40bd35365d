// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The crosshair as colour-blind players see it: game frames with the crosshair over the green hills
// and the sky go through ImageMagick's colour matrices for protanopia, deuteranopia and tritanopia
// (the Machado, Oliveira and Fernandes model at full severity, applied in linear light), and the
// crosshair's colour must stay clearly apart from what it covers.

#include "game/GameScene.h"
#include "graphics/ImageName.h"
#include "graphics/Screenshot.h"
#include "graphics/SpriteDraw.h"
#include "tests/game/GameFixture.h"
#include "tests/support/RunCommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace kax {
namespace {

// The colour difference (CIE76) the crosshair must keep from what it covers in every vision. The red
// crosshair keeps about 110 with normal vision and falls to under 20 over the hills under
// deuteranopia; yellow keeps about 34, white about 36 at its worst.
constexpr double MinimumDifference = 35.0;

struct Vision {
    const char* name;
    const char* matrix; // 3 x 3, rows giving linear red, green and blue
};
const Vision Visions[] = {
    {"normal", "1 0 0 0 1 0 0 0 1"},
    {"protanopia", "0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998"},
    {"deuteranopia", "0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881"},
    {"tritanopia", "1.255528 -0.076749 -0.178779 -0.078411 0.930809 0.147602 0.004733 0.691367 0.303900"},
};

// The crosshair's colour in each setting, as content/art/ui.py draws it.
constexpr std::array<uint8_t, 3> CrosshairRgb[CrosshairColourCount] = {
    {236, 40, 40}, {255, 230, 0}, {255, 255, 255}, {0, 230, 255}};

struct Place {
    const char* what;
    int32_t x, y;
    bool sky; // else a green hill: the picture must show that there
};
// At the game's start (scroll 1600): the near hill, the grass before it, the far hills and the sky.
const Place Places[] = {{"near hill", 150, 170, false},
                        {"grass", 230, 310, false},
                        {"far hill", 560, 220, false},
                        {"sky", 400, 75, true}};

using Rgb = std::array<double, 3>;

Rgb lab(const uint8_t* rgb) {
    auto linear = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double difference(const uint8_t* a, const uint8_t* b) {
    const Rgb p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The picture's pixels as 8-bit RGB after ImageMagick applied the vision's matrix in linear light.
std::vector<uint8_t> seenAs(const std::string& png, const Vision& vision, const std::string& out) {
    const CommandResult r =
        runCommand(std::string(KAX_IMAGEMAGICK_CONVERT) + " '" + png + "' -colorspace RGB -color-matrix '" +
                   vision.matrix + "' -colorspace sRGB -depth 8 'rgb:" + out + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CrosshairContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.enter(SceneGame);
        for (auto& layer : scene.layers()) layer.clear(); // the scenery alone
        scene.update(1);
        pointers.loadAll(s.archive, s.display.display);
        ASSERT_TRUE(writeSurfacePng(*s.display.display.back, plain));
    }
    void TearDown() override {
        pointers.releaseAll();
        scene.leave();
    }

    // The frame with the crosshair of the colour at each place.
    std::string withCrosshairs(CrosshairColour colour) {
        s.settings.crosshairColour = colour;
        const uint32_t frame = scene.pointerFrame(0, 0);
        scene.update(1);
        for (const Place& p : Places) drawFrameAt(*s.display.display.back, pointers, 0, frame, p.x, p.y);
        const std::string path = s.dir.path() + "/crosshair.png";
        EXPECT_TRUE(writeSurfacePng(*s.display.display.back, path));
        return path;
    }

    // The mean difference over the pixels of the crosshair's own colour around the place, between
    // the frame with the crosshair and the one without, both seen in the vision.
    static double meanDifference(const std::vector<uint8_t>& plainRgb, const std::vector<uint8_t>& drawnRgb,
                                 const std::vector<uint8_t>& seenPlain, const std::vector<uint8_t>& seenDrawn,
                                 const Place& place, CrosshairColour colour, uint32_t& pixels) {
        double sum = 0;
        pixels = 0;
        for (int32_t y = place.y - 20; y < place.y + 20; ++y)
            for (int32_t x = place.x - 20; x < place.x + 20; ++x) {
                const size_t i = 3 * (size_t(y) * 640 + size_t(x));
                if (difference(&drawnRgb[i], CrosshairRgb[colour].data()) > 12) continue; // not its colour
                if (difference(&drawnRgb[i], &plainRgb[i]) < 1) continue;                 // not drawn here
                sum += difference(&seenDrawn[i], &seenPlain[i]);
                ++pixels;
            }
        return pixels > 0 ? sum / pixels : 0;
    }

    test::GameServices s;
    GameScene scene{s.services};
    ImageSet pointers{applicationImages};
    std::string plain = s.dir.path() + "/plain.png";
};

TEST_F(CrosshairContrastTest, TheDefaultColourStandsOutInEveryVisionAndRedDoesNot) {
    const Vision normal = Visions[0];
    const std::vector<uint8_t> plainRgb = seenAs(plain, normal, s.dir.path() + "/plain.rgb");
    ASSERT_EQ(plainRgb.size(), 640u * 480u * 3u);
    for (const Place& p : Places) { // the places still show what they are meant to
        const uint8_t* c = &plainRgb[3 * (size_t(p.y) * 640 + size_t(p.x))];
        if (p.sky) {
            EXPECT_TRUE(c[2] > c[0] + 40 && c[2] > c[1]) << p.what;
        } else {
            EXPECT_TRUE(c[1] > c[0] + 30 && c[1] > c[2] + 30) << p.what;
        }
    }
    const Settings defaults;
    double worstRed = 1e9;
    for (CrosshairColour colour : {defaults.crosshairColour, CrosshairRed}) {
        const std::string drawn = withCrosshairs(colour);
        const std::vector<uint8_t> drawnRgb = seenAs(drawn, normal, s.dir.path() + "/drawn.rgb");
        for (const Vision& vision : Visions) {
            const auto seenPlain = seenAs(plain, vision, s.dir.path() + "/plain-seen.rgb");
            const auto seenDrawn = seenAs(drawn, vision, s.dir.path() + "/drawn-seen.rgb");
            ASSERT_EQ(seenPlain.size(), plainRgb.size());
            ASSERT_EQ(seenDrawn.size(), plainRgb.size());
            for (const Place& p : Places) {
                uint32_t pixels = 0;
                const double d = meanDifference(plainRgb, drawnRgb, seenPlain, seenDrawn, p, colour, pixels);
                ASSERT_GT(pixels, 20u) << crosshairColourName(colour) << " at the " << p.what;
                std::printf("%-7s %-13s %-9s %5.1f\n", crosshairColourName(colour), vision.name, p.what, d);
                if (colour == defaults.crosshairColour) {
                    EXPECT_GE(d, MinimumDifference)
                        << crosshairColourName(colour) << ", " << vision.name << ", at the " << p.what;
                } else if (!p.sky) {
                    worstRed = std::min(worstRed, d);
                }
            }
        }
    }
    // The measure tells the fault it guards against: red fades into the hills.
    EXPECT_LT(worstRed, MinimumDifference);
}

} // namespace
} // namespace kax
