// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/GraphicsFixtures.h"

#include "storage/ArchiveWriter.h"

#include <fstream>
#include <png.h>

namespace kax::test {
namespace {

// Builds the inputs of graphics tests in memory: PNG pictures, sprite and font descriptions, an
// opened archive, a display and plain surfaces. The PNG functions all go through encode, which
// packs rows with packRow and has libpng hand its output to appendBytes, so no picture touches the
// disk. TestArchive does write a file, because the archive is opened by path. Failures show in
// different ways: a failed expectation, the ok flag of TestDisplay, or a null surface.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to a vector, so there is nothing to flush. Passing null instead could make libpng
// use its own flush, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

// Packs one byte per pixel into rows of the given depth, most significant bits first.
std::vector<uint8_t> packRow(const uint8_t* values, uint32_t width, int bitDepth) {
    // Rounded up to whole bytes: 5 pixels of 2 bits are 10 bits and take 2 bytes.
    std::vector<uint8_t> row((width * uint32_t(bitDepth) + 7) / 8, 0);
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t bit = x * uint32_t(bitDepth);
        // At depth 2, pixel 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4, into the two bits
        // below pixel 0. Each value must fit the depth, or its upper bits run into the pixel
        // before it. Depths are 1, 2, 4 or 8, where no pixel crosses a byte.
        row[bit / 8] |= uint8_t(values[x] << (8 - bitDepth - int(bit % 8)));
    }
    return row;
}

// Takes values as one byte per pixel, row after row, for pictures of a single channel. Empty
// values give an all-zero picture, and only then does channels count.
std::vector<uint8_t> encode(uint32_t width, uint32_t height, int bitDepth, int colourType,
                            const std::vector<Rgba>* palette, bool trns, const std::vector<uint8_t>& values,
                            bool interlaced = false, uint32_t channels = 1) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &appendBytes, &flushNothing);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    if (palette != nullptr) {
        // PNG keeps colour and alpha apart: the colours go to PLTE, the alphas by the same index
        // to tRNS, which is written only if trns asks for it.
        for (const Rgba& c : *palette) {
            colours.push_back({c.r, c.g, c.b});
            alphas.push_back(c.a);
        }
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (trns) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    // An interlaced picture needs every full row handed over again in each pass; libpng picks out
    // the pixels that belong to the pass.
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) {
            // No values: blank rows of whatever channels and depth.
            std::vector<uint8_t> row =
                values.empty() ? std::vector<uint8_t>((width * channels * uint32_t(bitDepth) + 7) / 8)
                               : packRow(values.data() + size_t(y) * width, width, bitDepth);
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::vector<uint8_t> encodePng(const IndexedPicture& picture) {
    // One colour that is not opaque is enough to need the chunk, or its alpha would be lost.
    // withTrns forces it for an opaque palette too.
    bool trns = picture.withTrns;
    for (const Rgba& c : picture.palette) trns = trns || c.a != 255;
    return encode(picture.width, picture.height, picture.bitDepth, PNG_COLOR_TYPE_PALETTE, &picture.palette,
                  trns, picture.indices, picture.interlaced);
}

std::vector<uint8_t> encodeGreyPng(uint32_t width, uint32_t height, int bitDepth,
                                   const std::vector<uint8_t>& levels) {
    return encode(width, height, bitDepth, PNG_COLOR_TYPE_GRAY, nullptr, false, levels);
}

std::vector<uint8_t> encodeBlankPng(uint32_t width, uint32_t height, int bitDepth, int colourType) {
    // The channel count sizes the blank rows: 3 pixels of 8-bit RGB need 3 * 3 * 8 = 72 bits, 9
    // bytes.
    const uint32_t channels = colourType == PNG_COLOR_TYPE_RGB         ? 3
                              : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                              : colourType == PNG_COLOR_TYPE_GA        ? 2
                                                                       : 1;
    return encode(width, height, bitDepth, colourType, nullptr, false, {}, false, channels);
}

std::vector<uint8_t> spriteDescription(const std::vector<SpriteFrame>& frames) {
    // Only the frame records are filled in; the sheet header before them stays zero.
    std::vector<uint8_t> bytes(SpriteSheetHeaderSize + frames.size() * SpriteFrameRecordSize, 0);
    for (size_t i = 0; i < frames.size(); ++i)
        writeSpriteFrame(bytes.data() + SpriteSheetHeaderSize + i * SpriteFrameRecordSize, frames[i]);
    return bytes;
}

std::vector<uint8_t> fontDescription(const FontHeader& header, const std::vector<Glyph>& glyphs) {
    std::vector<uint8_t> bytes(FontHeaderSize + glyphs.size() * FontGlyphRecordSize, 0);
    // The header goes in as the caller gives it; nothing in it is taken from glyphs.
    writeFontHeader(bytes.data(), header);
    for (size_t i = 0; i < glyphs.size(); ++i)
        writeGlyph(bytes.data() + FontHeaderSize + i * FontGlyphRecordSize, glyphs[i]);
    return bytes;
}

TestArchive::TestArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    ArchiveWriter writer;
    for (const auto& [path, bytes] : files) EXPECT_TRUE(writer.add(path, bytes)) << path;
    const std::vector<uint8_t> image = writer.build();
    const std::string path = dir_.path() + "/test.stg";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before open reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    EXPECT_TRUE(archive.open(path));
}

TestDisplay::TestDisplay(uint32_t depth, RendererChoice renderer) {
    display.renderer = renderer;
    // The display is created only if the window was, and ok holds the result of both.
    ok = window.create("Kax test", false) && display.create(window, 640, 480, depth, true);
}

std::unique_ptr<Surface> plainSurface(uint32_t width, uint32_t height, uint32_t depth) {
    PixelLayout layout;
    if (!pixelLayoutFor(depth, layout)) return nullptr;
    return std::make_unique<Surface>(width, height, layout);
}

uint32_t pixelAt(const Surface& surface, int32_t x, int32_t y) {
    const uint32_t bytes = surface.layout().bytesPerPixel();
    // Rows are pitch bytes apart, which need not equal width times pixel size. x and y must lie
    // inside the surface, as nothing here checks them.
    const uint8_t* p = surface.pixels() + size_t(y) * size_t(surface.pitch()) + size_t(x) * bytes;
    uint32_t v = 0;
    // The lowest byte comes first whatever the machine's byte order: 0x34, 0x12 gives 0x1234.
    for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

} // namespace kax::test
