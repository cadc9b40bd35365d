// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ImageSet.h"

#include "graphics/DisplayDevice.h"
#include "graphics/FontDescription.h"
#include "graphics/ImageConverter.h"
#include "graphics/PngReader.h"
#include "graphics/SpriteSheet.h"
#include "graphics/SurfaceLock.h"
#include "platform/display/DisplayDriver.h"
#include "resources/CMyException.h"
#include "resources/StringTable.h"

#include <cstring>
#include <string>

namespace kax {
namespace {

// Loads a table of pictures into slots and turns each failure into an exception naming the file.
// Descriptions are looked up first, then refresh passes each slot through refreshImageSlot, which
// makes or restores the surface, decodes the picture into it and sets its colour key; only then
// can frames be checked against surface sizes. The helpers that throw never return, so the code
// after a failed check can rely on it having passed.
[[noreturn]] void missingFile(const std::string& path) {
    throw CMyException("The file \"" + path + "\" is missing from the game's archive.");
}

[[noreturn]] void damagedFile(const std::string& path, const std::string& reason) {
    throw CMyException("The file \"" + path + "\" in the game's archive is damaged (" + reason + ").");
}

// For a picture that decodes but cannot be shown: no palette indexes, or too large.
[[noreturn]] void unusableFile(const std::string& path, const std::string& reason) {
    throw CMyException("The file \"" + path + "\" in the game's archive cannot be used (" + reason + ").");
}

void findDescription(StorageArchive& archive, const ImageName& entry, ArchiveEntry& description) {
    const std::string path = descriptionFileOf(entry);
    if (!archive.lookup(path, description)) missingFile(path);
    // Only the minimum size is checked here; whether frames lie inside the picture waits for
    // descriptionFits, which needs the surface.
    if (entry.descriptionKind == ImageDescriptionFont
            ? !fontDescriptionComplete(description.data, description.dataSize)
            : description.dataSize < SpriteSheetHeaderSize)
        damagedFile(path, "too short");
}

} // namespace

std::string descriptionFileOf(const ImageName& entry) {
    return std::string(entry.name) + (entry.descriptionKind == ImageDescriptionFont ? ".fnt" : ".spr");
}

Result<> descriptionFits(const ImageName& entry, const ImageSlot& slot) {
    if (entry.descriptionKind > ImageDescriptionFont || slot.surface == nullptr) return {};
    const uint8_t* data = slot.description.data;
    const uint32_t size = slot.description.dataSize;
    const uint32_t width = slot.surface->width(), height = slot.surface->height();
    if (entry.descriptionKind == ImageDescriptionFont) {
        // A returned code is the first offending character; an empty result means every glyph
        // fits.
        if (auto code = firstGlyphOutside(data, size, width, height))
            return Failure{"the glyph of character " + std::to_string(*code) + " lies outside its picture"};
    } else if (uint32_t f = firstSpriteFrameOutside(data, size, width, height); f < spriteFrameCount(size)) {
        // Reached only when f is a real frame number; a result at or past the frame count means no
        // frame lies outside.
        return Failure{"frame " + std::to_string(f) + " lies outside its picture"};
    }
    return {};
}

void refreshImageSlot(StorageArchive& archive, DisplayDevice& display, const char* name, bool wantsMask,
                      uint32_t alphaThreshold, ImageSlot& slot) {
    if (slot.surface != nullptr) {
        // A surface that is still intact ends the call before the archive is touched, which keeps
        // repeated refreshes cheap.
        if (!slot.surface->isLost()) return;
        // Restoring keeps the same surface object and mask; the pixels are then decoded again
        // below.
        slot.surface->restore();
    }
    const std::string path = std::string(name) + ".png";
    ArchiveEntry file(&archive);
    if (!archive.lookup(path, file)) missingFile(path);
    PngReader reader;
    if (Result<> opened = reader.open(file); !opened) damagedFile(path, opened.reason());
    // Checked before a surface is created, so a true colour picture is reported as unusable and
    // not as damaged.
    if (Result<> indexed = reader.checkIndexed(); !indexed) unusableFile(path, indexed.reason());

    if (slot.surface == nullptr) {
        if (reader.width > DisplayDriver::DisplayDriverMaxSurfaceSide ||
            reader.height > DisplayDriver::DisplayDriverMaxSurfaceSide)
            unusableFile(path, std::to_string(reader.width) + " x " + std::to_string(reader.height) +
                                   " pixels, more than the display's " +
                                   std::to_string(DisplayDriver::DisplayDriverMaxSurfaceSide) + " on a side");
        slot.surface = display.createSurface(reader.width, reader.height);
        if (slot.surface == nullptr) throw CMyException(StringSurfaceFailed);
        if (wantsMask) {
            // A 70 pixel wide picture needs 9 bytes per row, rounded up to a pitch of 16.
            slot.maskPitch = maskPitchFor(reader.width);
            slot.maskRows = reader.height;
            slot.maskBits = std::make_unique<uint8_t[]>(size_t(slot.maskPitch) * reader.height);
            std::memset(slot.maskBits.get(), 0, size_t(slot.maskPitch) * reader.height);
        }
    }
    // The surface came from this picture, but a restored one must not be trusted to be larger.
    const uint32_t limitWidth = std::min(reader.width, slot.surface->width());
    const uint32_t limitHeight = std::min(reader.height, slot.surface->height());

    SurfaceLock lock(*slot.surface);
    if (lock.pixels == nullptr) return; // the picture keeps its old pixels and gets no key
    // Goes in as the alpha threshold and comes back as the colour key when hasKey is set.
    uint32_t key = alphaThreshold;
    bool hasKey = false;
    // The mask is passed on only if it has a row for each one converted; otherwise only the
    // surface is written.
    uint8_t* mask = slot.maskBits != nullptr && slot.maskRows >= limitHeight ? slot.maskBits.get() : nullptr;
    if (Result<> converted = convertIndexedImage(reader, lock.pixels, lock.pitch, limitWidth, limitHeight,
                                                 display.pixelFormat, key, hasKey, mask, slot.maskPitch);
        !converted)
        damagedFile(path, converted.reason());
    if (hasKey) slot.surface->setColorKey(key);
}

void ImageSet::loadAll(StorageArchive& archive, DisplayDevice& display) {
    // Pointers and references to the old slots are invalid from here on.
    releaseAll();
    slots = std::make_unique<ImageSlot[]>(count);
    for (uint32_t i = 0; i < count; ++i) {
        slots[i].description.archive = &archive;
        if (names[i].descriptionKind <= ImageDescriptionFont)
            findDescription(archive, names[i], slots[i].description);
    }
    // Must come before the frame check: descriptionFits accepts a slot without a surface
    // unchecked. A throw here or below leaves slots allocated, so loaded() is then true for a
    // partly loaded set.
    refresh(archive, display);
    for (uint32_t i = 0; i < count; ++i)
        if (Result<> fits = descriptionFits(names[i], slots[i]); !fits)
            damagedFile(descriptionFileOf(names[i]), fits.reason());
}

void ImageSet::refresh(StorageArchive& archive, DisplayDevice& display) {
    // Nothing to reload before loadAll or after releaseAll.
    if (slots == nullptr) return;
    for (uint32_t i = 0; i < count; ++i)
        refreshImageSlot(archive, display, names[i].name, names[i].wantsMask != 0, ImageAlphaThreshold,
                         slots[i]);
}

// Destroying the slot array frees the surfaces and masks the slots own; names and count stay, so
// loadAll can run again.
void ImageSet::releaseAll() {
    slots.reset();
}

} // namespace kax
