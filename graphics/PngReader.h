// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes one PNG picture row by row with libpng, reading straight from a DataSource (an archive
// entry) without copying the file. Pixel depths below 8 bits are expanded to one byte per pixel.
// A damaged or truncated file makes open or readRow fail with libpng's reason; interlaced files are
// refused.

#include "platform/system/Result.h"
#include "storage/DataSource.h"

#include <cstdint>
#include <string>

namespace kax {

// One palette colour as the converter uses it.
struct PaletteEntry {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;
};
static_assert(sizeof(PaletteEntry) == 4);

enum PngReaderFlags : uint32_t {
    PngExpandToBytes = 1, // deliver pixels of 1, 2 or 4 bits as one byte each
};

class PngReader {
public:
    PngReader() = default;
    ~PngReader() { close(); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Starts decoding and reads the header; fails for a file libpng refuses.
    Result<> open(DataSource& source);
    // Up to count (the capacity on entry) colours; transparent is true when the file has a tRNS chunk.
    void readPalette(PaletteEntry* entries, uint32_t& count, bool& transparent);
    // The next row into buffer (rowBytes() long); fails when the data is damaged or no row is left.
    Result<> readRow(uint8_t* buffer);
    bool rowsLeft() const { return ok && rowsRead < height; }
    void close();

    // Bytes of one delivered row.
    uint32_t rowBytes() const { return uint32_t((uint64_t(width) * channels * bitDepth + 7) / 8); }
    // Whether every delivered byte is one palette index or grey level: palette and grey pictures of
    // up to 8 bits. Fails otherwise, and for a reader that has failed before.
    Result<> checkIndexed();

    // libpng's read and info structures (png_structp, png_infop); null when closed.
    void* png = nullptr;
    void* info = nullptr;
    uint32_t rowsRead = 0;
    bool ok = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t bitDepth = 0;
    int32_t colourType = 0;
    int32_t interlace = 0;
    int32_t compression = 0;
    int32_t filter = 0;
    uint32_t channels = 0;
    DataSource* source = nullptr;
    uint32_t offset = 0;
    uint32_t flags = PngExpandToBytes;

private:
    friend struct PngCallbacks;
    Failure failed() const { return Failure{error_}; }
    std::string error_; // libpng's reason for the first failure; empty when none
    uint32_t sourceBitDepth_ = 0;
};

} // namespace kax
