// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/icon/ProgramIcon.h"

#include <cmath>

namespace kax {
namespace {

struct Colour {
    float r, g, b, a;
};

constexpr Colour IconSky{0.33f, 0.62f, 0.93f, 1.0f};
constexpr Colour IconSun{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Colour IconSight{0.85f, 0.1f, 0.1f, 1.0f};
constexpr Colour IconClear{0, 0, 0, 0};
// Sizes up to this one are sampled once per pixel: smoothing would blur their one-pixel lines.
constexpr int IconSharpSizeLimit = 32;

// The colour at a point of the unit square (0..1 both ways), shapes painted back to front. The
// scalable icon (resources/linux/icons/com.orvalworks.Kax.svg) draws the same shapes.
Colour colourAt(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    // The tile: a square with rounded corners.
    const float corner = 0.18f;
    const float qx = std::fmax(std::fabs(dx) - (0.5f - corner), 0.0f);
    const float qy = std::fmax(std::fabs(dy) - (0.5f - corner), 0.0f);
    if (qx * qx + qy * qy > corner * corner) return IconClear;
    Colour c = IconSky;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r < 0.24f) c = IconSun;
    if (std::fabs(r - 0.3f) < 0.045f) c = IconSight;
    const bool crossArm = (std::fabs(dx) < 0.035f || std::fabs(dy) < 0.035f) && r > 0.1f && r < 0.44f;
    if (crossArm) c = IconSight;
    return c;
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255));
}

} // namespace

std::vector<uint8_t> drawProgramIcon(int size) {
    if (size <= 0) return {};
    const int samples = size <= IconSharpSizeLimit ? 1 : 4;
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const Colour c =
                        colourAt((x + (sx + 0.5f) / samples) / size, (y + (sy + 0.5f) / samples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
            const float unpremultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            p[0] = toByte(sum.r * unpremultiply);
            p[1] = toByte(sum.g * unpremultiply);
            p[2] = toByte(sum.b * unpremultiply);
            p[3] = toByte(sum.a / float(samples * samples));
        }
    return pixels;
}

} // namespace kax
