// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene's pictures: per entry of its constant name table, an off-screen surface decoded from
// "<name>.png" in the archive with a colour key for its transparent pixels, an optional one-bit hit
// mask and the picture's description file. Surfaces the display loses are reloaded by refresh.
//
// A picture or description missing from the archive, or a damaged one, throws CMyException naming
// the file, as does a picture larger than the display allows, one that holds no palette indexes, and
// a description whose frames leave their picture; a surface the display cannot make throws
// CMyException(StringSurfaceFailed).

#include "graphics/ImageName.h"
#include "platform/display/Surface.h"
#include "platform/system/Result.h"
#include "storage/StorageArchive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kax {

class DisplayDevice;

struct ImageSlot {
    std::unique_ptr<Surface> surface;    // null until loaded
    std::unique_ptr<uint8_t[]> maskBits; // maskPitch x maskRows bytes; null unless the entry wants a mask
    uint32_t maskPitch = 0;              // bytes per mask row, a multiple of 8
    uint32_t maskRows = 0;               // the picture's height
    ArchiveEntry description;            // the .spr or .fnt file; dataSize 0 when there is none
};

// The description file of an entry that has one: "Sheet.spr", "Font.fnt".
std::string descriptionFileOf(const ImageName& entry);
// Whether the description's frames or glyphs lie inside the loaded picture, as they must to be drawn
// from: fails with why not ("frame 3 lies outside its picture"). Done when there is no description
// or no picture.
Result<> descriptionFits(const ImageName& entry, const ImageSlot& slot);

// The alpha at or below which a palette entry is transparent.
constexpr uint32_t ImageAlphaThreshold = 128;

class ImageSet {
public:
    ImageSet(const ImageName* table, uint32_t entries) : count(entries), names(table) {}
    template <size_t N>
    explicit ImageSet(const ImageName (&table)[N]) : ImageSet(table, uint32_t(N)) {}
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Drops what was loaded, finds the descriptions and loads every picture.
    void loadAll(StorageArchive& archive, DisplayDevice& display);
    // Creates missing surfaces and reloads lost ones; a loaded surface costs one lost-check.
    void refresh(StorageArchive& archive, DisplayDevice& display);
    // Releases every surface and mask and the slots.
    void releaseAll();

    bool loaded() const { return slots != nullptr; }
    ImageSlot& slot(uint32_t index) { return slots[index]; }
    const ImageSlot& slot(uint32_t index) const { return slots[index]; }
    // The slot, or null when the set is not loaded or the index is outside the table.
    const ImageSlot* find(uint32_t index) const {
        return slots != nullptr && index < count ? &slots[index] : nullptr;
    }

    uint32_t count;
    std::unique_ptr<ImageSlot[]> slots;
    const ImageName* names;
};

// Loads or reloads one picture into a slot, as refresh does for each entry: creates the surface
// (and the mask when wantsMask) if the slot has none, restores a lost one, and decodes the picture
// into it. Also used for single pictures outside a set.
void refreshImageSlot(StorageArchive& archive, DisplayDevice& display, const char* name, bool wantsMask,
                      uint32_t alphaThreshold, ImageSlot& slot);

} // namespace kax
