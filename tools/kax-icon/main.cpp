// kax-icon SIZE OUT.png: the game's icon at one size, drawn from shapes so every size of the desktop's
// icon theme is sharp: a crosshair over a sun on a sky-blue tile.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

namespace {

struct Colour {
    float r, g, b, a;
};

constexpr Colour Sky{0.33f, 0.62f, 0.93f, 1.0f};
constexpr Colour Sun{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Colour Sight{0.85f, 0.1f, 0.1f, 1.0f};
constexpr Colour Clear{0, 0, 0, 0};

// The colour at a point of the unit square (0..1 both ways), shapes painted back to front.
Colour colourAt(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    // The tile: a square with rounded corners.
    const float corner = 0.18f;
    const float qx = std::fmax(std::fabs(dx) - (0.5f - corner), 0.0f);
    const float qy = std::fmax(std::fabs(dy) - (0.5f - corner), 0.0f);
    if (qx * qx + qy * qy > corner * corner) return Clear;
    Colour c = Sky;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r < 0.24f) c = Sun;
    if (std::fabs(r - 0.3f) < 0.045f) c = Sight;
    const bool crossArm = (std::fabs(dx) < 0.035f || std::fabs(dy) < 0.035f) && r > 0.1f && r < 0.44f;
    if (crossArm) c = Sight;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "usage: kax-icon SIZE OUT.png   (SIZE from 8 to 1024)\n");
        return 2;
    }
    // Four by four samples per pixel smooth the edges.
    constexpr int Samples = 4;
    std::vector<png_byte> pixels(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    const Colour c =
                        colourAt((x + (sx + 0.5f) / Samples) / size, (y + (sy + 0.5f) / Samples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            png_byte* p = &pixels[(size_t(y) * size + x) * 4];
            const float alpha = sum.a / (Samples * Samples);
            const float unpremultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            p[0] = png_byte(std::lround(sum.r * unpremultiply * 255));
            p[1] = png_byte(std::lround(sum.g * unpremultiply * 255));
            p[2] = png_byte(std::lround(sum.b * unpremultiply * 255));
            p[3] = png_byte(std::lround(alpha * 255));
        }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "kax-icon: cannot write %s: %s\n", argv[2], image.message);
        return 1;
    }
    return 0;
}
