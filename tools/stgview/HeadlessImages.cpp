// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stgview/HeadlessImages.h"

#include "graphics/ImageConverter.h"
#include "graphics/PngReader.h"

#include <cstring>

namespace kax {

// Decodes an archive's indexed PNG pictures into 32-bit surfaces that need no display. The
// constructor sets the pixel layout first, then builds the colour table from its masks, and later
// loads use both. Loading a set goes slot by slot: look up the description, decode the picture
// with its optional mask, then check that description and slot fit; the first failure ends it, and
// earlier slots stay filled.
HeadlessFormat::HeadlessFormat() {
    pixelLayoutFor(32, layout);
    buildPixelFormatTable(table, 32, layout.redMask, layout.greenMask, layout.blueMask);
}

Result<std::unique_ptr<Surface>> loadHeadlessPicture(const StorageArchive& archive, const std::string& path,
                                                     const HeadlessFormat& format, ImageSlot* mask) {
    ArchiveEntry file(const_cast<StorageArchive*>(&archive));
    if (!archive.lookup(path, file)) return Failure{path + ": not in the archive"};
    PngReader reader;
    Result<> usable = reader.open(file);
    // usable keeps the first failure, so later checks are skipped and one place below adds the
    // path.
    if (usable) usable = reader.checkIndexed();
    // Sides from 1 to 8192 are accepted, checked before the surface and mask are sized from them.
    if (usable && (reader.width == 0 || reader.height == 0 || reader.width > 8192 || reader.height > 8192))
        usable = Failure{"not a usable PNG"};
    if (!usable) return Failure{path + ": " + usable.reason()};
    auto surface = std::make_unique<Surface>(reader.width, reader.height, format.layout);
    if (mask != nullptr) {
        mask->maskPitch = maskPitchFor(reader.width);
        mask->maskRows = reader.height;
        mask->maskBits = std::make_unique<uint8_t[]>(size_t(mask->maskPitch) * reader.height);
        std::memset(mask->maskBits.get(), 0, size_t(mask->maskPitch) * reader.height);
    }
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!surface->lock(pixels, pitch)) return Failure{path + ": cannot lock"};
    // key goes in as the alpha threshold; when hasKey comes back set, it is used as the surface's
    // colour key.
    uint32_t key = ImageAlphaThreshold;
    bool hasKey = false;
    const Result<> converted = convertIndexedImage(
        reader, pixels, pitch, reader.width, reader.height, format.table, key, hasKey,
        mask != nullptr ? mask->maskBits.get() : nullptr, mask != nullptr ? mask->maskPitch : 0);
    // Unlocked before the result is tested, so a failed conversion leaves no locked surface.
    surface->unlock();
    if (!converted) return Failure{path + ": " + converted.reason()};
    if (hasKey) surface->setColorKey(key);
    return surface;
}

Result<> loadHeadlessSet(ImageSet& set, StorageArchive& archive, const HeadlessFormat& format) {
    set.slots = std::make_unique<ImageSlot[]>(set.count);
    for (uint32_t i = 0; i < set.count; ++i) {
        const ImageName& name = set.names[i];
        ImageSlot& slot = set.slots[i];
        slot.description.archive = &archive;
        if (name.descriptionKind <= ImageDescriptionFont)
            archive.lookup(descriptionFileOf(name), slot.description);
        Result<std::unique_ptr<Surface>> picture = loadHeadlessPicture(
            archive, std::string(name.name) + ".png", format, name.wantsMask != 0 ? &slot : nullptr);
        if (!picture) return Failure{picture.reason()};
        slot.surface = std::move(*picture);
        // Has to come last: it is handed the slot with its description and surface already in
        // place.
        if (Result<> fits = descriptionFits(name, slot); !fits)
            return Failure{descriptionFileOf(name) + ": " + fits.reason()};
    }
    return {};
}

} // namespace kax
