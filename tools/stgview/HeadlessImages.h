// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads an image set from the archive without a display: every picture is decoded with the game's
// reader and converter into a plain 32-bit surface with its colour key and mask, and its description
// is looked up, so tools and checks see the pictures exactly as the game's drawing code does.

#include "graphics/ImageSet.h"
#include "graphics/PixelFormatTable.h"
#include "platform/display/PixelLayout.h"
#include "platform/system/Result.h"
#include "storage/StorageArchive.h"

#include <memory>
#include <string>

namespace kax {

// The 32-bit layout and colour table the tools draw in.
struct HeadlessFormat {
    HeadlessFormat();
    PixelLayout layout;
    PixelFormatTable table;
};

// Decodes one picture of the archive into a new surface (and a mask when mask is given); fails,
// naming the file, when it is missing or damaged.
Result<std::unique_ptr<Surface>> loadHeadlessPicture(const StorageArchive& archive, const std::string& path,
                                                     const HeadlessFormat& format, ImageSlot* mask);

// Fills every slot of the set; fails at the first picture that fails, naming it. A missing
// description leaves the slot's description empty, as in the game.
Result<> loadHeadlessSet(ImageSet& set, StorageArchive& archive, const HeadlessFormat& format);

} // namespace kax
