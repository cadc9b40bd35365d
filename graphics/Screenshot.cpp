// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Screenshot.h"

#include "platform/display/FrameScaler.h"
#include "platform/system/Paths.h"
#include "platform/system/UserFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <png.h>
#include <sys/stat.h>
#include <vector>

namespace kax {
namespace {

// libpng forbids its error handler to return, so this jumps to the setjmp in writeRows, which then
// reports false.
void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// The empty handler keeps libpng from printing its warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

// Only plain values live in this frame, so libpng may leave it by longjmp. Each row goes as the
// presenter's 0xFFRRGGBB pixels; libpng drops the filler byte and writes red, green, blue.
bool writeRows(png_structp png, png_infop info, FILE* file, const Surface& surface, uint32_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, surface.width(), surface.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // These two calls describe the rows, not the header, so they follow png_write_info. On a
    // little-endian machine 0xFF112233 lies in memory as 33 22 11 FF; the file gets 11 22 33.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    const uint32_t bytes = surface.layout().bytesPerPixel();
    for (uint32_t y = 0; y < surface.height(); ++y) {
        // Rows are pitch bytes apart, which may be more than width times bytes. The casts make the
        // product size_t, so a large surface cannot overflow 32 bits.
        widenPixels(surface.pixels() + size_t(y) * size_t(surface.pitch()), surface.width(), bytes, row);
        png_write_row(png, reinterpret_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Result<> writeSurfacePng(const Surface& surface, const std::string& path) {
    const uint32_t bytes = surface.layout().bytesPerPixel();
    // Checked before the file is created, so a refused surface leaves nothing on disk.
    if (surface.width() == 0 || surface.height() == 0 || (bytes != 2 && bytes != 3 && bytes != 4))
        return Failure{"nothing to write"};
    const Result<std::FILE*> created = createUserFile(path);
    if (!created) return Failure{created.reason()};
    std::FILE* file = *created;
    // The buffer belongs to this frame and not to writeRows, so a longjmp skips no destructor.
    std::vector<uint32_t> row(surface.width());
    errno = 0; // what the system says when a write fails (a full disk)
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &pngError, &pngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && writeRows(png, info, file, surface, row.data());
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // fclose stands first so that it runs after a failed write too. It also flushes the last
    // buffered bytes, so a full disk may show up only here.
    written = std::fclose(file) == 0 && written;
    if (written) return {};
    // The reason is taken before std::remove, which may change errno.
    Failure failure{errno != 0 ? std::strerror(errno) : "cannot be written"};
    std::remove(path.c_str());
    return failure;
}

Result<std::string> saveScreenshot(const Surface& surface) {
    const std::string folder = picturesDirectory();
    if (Result<> made = makeDirectories(folder); !made) return Failure{made.reason()};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The first name has no number, the second ends in "-2", the last in "-99".
    for (int n = 1; n < 100; ++n) {
        std::string path = folder + "/kax-" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        struct stat st {};
        // lstat sees the link itself, so a dangling link also counts as a taken name.
        if (lstat(path.c_str(), &st) == 0) continue;
        if (Result<> written = writeSurfacePng(surface, path); !written)
            return Failure{path + ": " + written.reason()};
        return path;
    }
    return Failure{folder + ": every name of this second is taken"};
}

} // namespace kax
