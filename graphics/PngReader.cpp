// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PngReader.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <string>

namespace kax {

// libpng calls back into C code: these leave a failure by longjmp to the setjmp of the call that
// started it, so no C++ frame with a destructor is ever skipped.
struct PngCallbacks {
    // Keeps only the first message, which is the root cause, then jumps to the setjmp of the
    // running readHeader or readRow. It must not return, as libpng does not expect to continue
    // after an error.
    static void error(png_structp png, png_const_charp message) {
        auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
        if (reader != nullptr && reader->error_.empty()) reader->error_ = message != nullptr ? message : "";
        png_longjmp(png, 1);
    }

    // Warnings are dropped and decoding goes on; without a handler libpng would print them to
    // stderr.
    static void warning(png_structp, png_const_charp) {}

    // Delivers exactly the wanted bytes at offset or raises an error. With 100 bytes in the source
    // and offset 90, a request for 16 fails because 10 are left.
    static void read(png_structp png, png_bytep data, size_t wanted) {
        auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
        const uint32_t size = reader->source->size();
        // The comparison keeps the unsigned subtraction from wrapping when offset lies past the
        // end.
        const uint32_t left = reader->offset <= size ? size - reader->offset : 0;
        // A short read would leave libpng decoding whatever its buffer held: the file is truncated.
        if (wanted > left) png_error(png, "unexpected end of file");
        const uint32_t length = uint32_t(wanted);
        uint32_t token = 0;
        // The mapping lasts only for the copy, and token ties unmap to it. The error below is
        // raised only when nothing was mapped, so the jump leaves no mapping held.
        const uint8_t* bytes = reader->source->map(reader->offset, length, &token);
        if (bytes == nullptr) png_error(png, "can't lock wanted data");
        std::memcpy(data, bytes, length);
        reader->offset += length;
        reader->source->unmap(token);
    }

    // Only plain values live in these frames, so a longjmp out of libpng is safe.
    static bool readHeader(PngReader* reader, png_structp png, png_infop info) {
        // Returns 0 when first called and nonzero when error jumps back here.
        if (setjmp(png_jmpbuf(png))) return false;
        png_set_read_fn(png, reader, &PngCallbacks::read);
        png_read_info(png, info);
        png_uint_32 w = 0, h = 0;
        int depth = 0, colour = 0, interlace = 0, compression = 0, filter = 0;
        png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, &compression, &filter);
        reader->width = w;
        reader->height = h;
        reader->bitDepth = depth;
        reader->colourType = colour;
        reader->interlace = interlace;
        reader->compression = compression;
        reader->filter = filter;
        reader->channels = png_get_channels(png, info);
        // From here bitDepth describes delivered pixels, so rowBytes matches what libpng writes: a
        // 10 pixel row of depth 4 takes 10 bytes, not 5.
        if (reader->bitDepth < 8 && (reader->flags & PngExpandToBytes)) {
            reader->bitDepth = 8;
            png_set_packing(png);
        }
        return true;
    }

    // Sets its own jump target for each row, since the one from readHeader is invalid once that
    // function has returned.
    static bool readRow(png_structp png, png_bytep row) {
        if (setjmp(png_jmpbuf(png))) return false;
        png_read_row(png, row, nullptr);
        return true;
    }
};

Result<> PngReader::open(DataSource& dataSource) {
    close();
    // Cleared here and not in close, so that a reason recorded before a close can still be
    // reported.
    error_.clear();
    source = &dataSource;
    offset = 0;
    rowsRead = 0;
    png_structp p =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngCallbacks::error, &PngCallbacks::warning);
    if (p == nullptr) {
        error_ = "cannot create the PNG decoder";
        return failed();
    }
    // Stored before the info structure is created, so close can free it if that step fails.
    png = p;
    png_infop i = png_create_info_struct(p);
    if (i == nullptr) {
        error_ = "cannot create the PNG decoder";
        close();
        return failed();
    }
    info = i;
    // The header depth matters for grey pictures: packing raises bitDepth to 8.
    ok = PngCallbacks::readHeader(this, p, i);
    if (ok) {
        sourceBitDepth_ = png_get_bit_depth(p, i);
        // Rows are converted as they arrive, which the passes of an interlaced file do not allow.
        if (interlace != PNG_INTERLACE_NONE) {
            error_ = "interlaced PNG files are not supported";
            ok = false;
        }
    } else if (error_.empty()) {
        error_ = "damaged PNG file";
    }
    // The libpng structures stay allocated after this failure until close, the next open or the
    // destructor releases them.
    if (!ok) return failed();
    return {};
}

void PngReader::readPalette(PaletteEntry* entries, uint32_t& count, bool& transparent) {
    transparent = false;
    if (png == nullptr) {
        count = 0;
        return;
    }
    auto* p = static_cast<png_structp>(png);
    auto* i = static_cast<png_infop>(info);
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        // Grey levels of fewer than 8 bits arrive unscaled (0 to 2^depth - 1): spread them to 0..255.
        const uint32_t depth = sourceBitDepth_ < 8 ? sourceBitDepth_ : 8;
        const uint32_t levels = 1u << depth;
        if (count > levels) count = levels;
        for (uint32_t v = 0; v < count; ++v) {
            // Depth 4 has 16 levels, so level 5 becomes 5 * 255 / 15 = 85; at depth 8 the value is
            // unchanged.
            const uint8_t grey = uint8_t(v * 255 / (levels - 1));
            entries[v] = {grey, grey, grey, 255};
        }
        return;
    }
    png_colorp palette = nullptr;
    int paletteLength = 0;
    // Without a usable palette the length is 0, so count becomes 0 and no entry is written.
    if (png_get_PLTE(p, i, &palette, &paletteLength) == 0 || palette == nullptr) paletteLength = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(p, i, PNG_INFO_tRNS)) {
        png_color_16p unusedColour = nullptr;
        if (png_get_tRNS(p, i, &alphas, &alphaCount, &unusedColour) == 0 || alphas == nullptr) alphaCount = 0;
        transparent = true;
    }
    if (count > uint32_t(paletteLength)) count = uint32_t(paletteLength);
    for (uint32_t v = 0; v < count; ++v) {
        // The tRNS chunk may list fewer alphas than there are colours: with 3 alphas and 16
        // colours, entries 3 to 15 are fully opaque.
        const uint8_t alpha = v < uint32_t(alphaCount) ? alphas[v] : 255;
        entries[v] = {palette[v].blue, palette[v].green, palette[v].red, alpha};
    }
}

Result<> PngReader::readRow(uint8_t* buffer) {
    // A recorded failure is final: later calls repeat the first reason until open clears it.
    if (!error_.empty()) return failed();
    // Running out of rows is not recorded in error_, so the reader does not count as damaged.
    if (png == nullptr || !rowsLeft()) return Failure{"no row is left"};
    if (!PngCallbacks::readRow(static_cast<png_structp>(png), buffer)) {
        if (error_.empty()) error_ = "damaged PNG file";
        ok = false;
        return failed();
    }
    // Counted only after success, so the row just delivered has index rowsRead - 1.
    ++rowsRead;
    return {};
}

Result<> PngReader::checkIndexed() {
    if (!error_.empty()) return failed();
    if (!ok) return Failure{"no picture is open"};
    if ((colourType == PNG_COLOR_TYPE_PALETTE || colourType == PNG_COLOR_TYPE_GRAY) && sourceBitDepth_ <= 8)
        return {};
    const char* kind = colourType == PNG_COLOR_TYPE_RGB          ? "an RGB picture"
                       : colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? "an RGBA picture"
                       : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? "a grey picture with alpha"
                                                                 : "a picture";
    // Recording the refusal makes readRow fail with the same reason, and clearing ok makes
    // rowsLeft false.
    error_ = std::string(kind) + " of " + std::to_string(sourceBitDepth_) +
             " bits per channel; only palette and grey pictures of up to 8 bits can be shown";
    ok = false;
    return failed();
}

void PngReader::close() {
    if (png != nullptr) {
        auto* p = static_cast<png_structp>(png);
        auto* i = static_cast<png_infop>(info);
        // The info pointer is passed only if it exists, as open may close a reader that has no
        // info structure yet.
        png_destroy_read_struct(&p, i != nullptr ? &i : nullptr, nullptr);
    }
    // Nulling the pointers makes a second close harmless, such as the destructor's after an
    // explicit one. The dimensions and error_ keep their values.
    png = nullptr;
    info = nullptr;
    ok = false;
}

} // namespace kax
