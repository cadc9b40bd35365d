// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Screenshot.h"

#include "platform/system/Paths.h"
#include "platform/system/UserFile.h"

#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace kax {
namespace {

// One surface row as 8-bit red, green, blue.
void rowToRgb(const Surface& surface, uint32_t y, uint8_t* out) {
    const uint8_t* in = surface.pixels() + size_t(y) * size_t(surface.pitch());
    const uint32_t bytes = surface.layout().bytesPerPixel();
    for (uint32_t x = 0; x < surface.width(); ++x, in += bytes, out += 3) {
        if (bytes == 2) {
            const uint32_t p = uint32_t(in[0]) | uint32_t(in[1]) << 8;
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            out[0] = uint8_t(r << 3 | r >> 2);
            out[1] = uint8_t(g << 2 | g >> 4);
            out[2] = uint8_t(b << 3 | b >> 2);
        } else {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Only plain values live in this frame, so libpng may leave it by longjmp.
bool writeRows(png_structp png, png_infop info, FILE* file, const Surface& surface, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, surface.width(), surface.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < surface.height(); ++y) {
        rowToRgb(surface, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool writeSurfacePng(const Surface& surface, const std::string& path, std::string* reason) {
    std::string why;
    if (reason == nullptr) reason = &why;
    *reason = "nothing to write";
    if (surface.width() == 0 || surface.height() == 0) return false;
    const uint32_t bytes = surface.layout().bytesPerPixel();
    if (bytes != 2 && bytes != 3 && bytes != 4) return false;
    FILE* file = createUserFile(path, *reason);
    if (file == nullptr) return false;
    *reason = "cannot be written";
    std::vector<uint8_t> row(size_t(surface.width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngError, &pngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && writeRows(png, info, file, surface, row.data());
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    written = std::fclose(file) == 0 && written;
    if (!written) std::remove(path.c_str());
    return written;
}

std::string saveScreenshot(const Surface& surface) {
    const std::string folder = picturesDirectory();
    if (!makeDirectories(folder)) return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 100; ++n) {
        std::string path = folder + "/kax-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) continue;
        return writeSurfacePng(surface, path) ? path : std::string();
    }
    return {};
}

} // namespace kax
