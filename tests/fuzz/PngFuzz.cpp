// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a picture, decoded and converted the way the game loads its
// pictures, at the depth and with the mask the input's size picks.

#include "graphics/ImageConverter.h"
#include "graphics/PixelFormatTable.h"
#include "graphics/PngReader.h"
#include "storage/DataSource.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    kax::MemorySource source(data, uint32_t(size));
    kax::PngReader reader;
    if (!reader.open(source)) return 0;
    // The display refuses larger surfaces; keep the fuzzer's memory small as well.
    if (reader.width == 0 || reader.height == 0 || uint64_t(reader.width) * reader.height > 1u << 22)
        return 0;

    static const uint32_t depths[] = {16, 24, 32};
    const uint32_t depth = depths[size % 3];
    const uint32_t bytesPerPixel = depth / 8;
    kax::PixelFormatTable table;
    if (depth == 16)
        kax::buildPixelFormatTable(table, 16, 0xF800, 0x07E0, 0x001F);
    else
        kax::buildPixelFormatTable(table, depth, 0xFF0000, 0x00FF00, 0x0000FF);

    const int32_t pitch = int32_t(reader.width * bytesPerPixel);
    std::vector<uint8_t> pixels(size_t(pitch) * reader.height);
    const uint32_t maskPitch = kax::maskPitchFor(reader.width);
    std::vector<uint8_t> mask((size & 8) ? size_t(maskPitch) * reader.height : 0);
    uint32_t key = 128;
    bool hasKey = false;
    const kax::Result<> converted =
        kax::convertIndexedImage(reader, pixels.data(), pitch, reader.width, reader.height, table, key,
                                 hasKey, mask.empty() ? nullptr : mask.data(), maskPitch);
    if (!converted && converted.reason().empty()) std::abort(); // a refusal always says why
    return 0;
}
