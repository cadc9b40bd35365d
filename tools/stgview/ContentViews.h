// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two pictures stgview makes of an archive: a contact sheet of every sprite sheet and font (frame
// rectangles, hot spots, numbers, glyph boxes with their pen points, a sample line per font), and the
// game's panorama at a scroll position with figures on their paths and the game's score, time,
// cartridges and word panel over it, drawn with the game's own layer, sprite and text code.

#include "platform/display/Surface.h"
#include "platform/system/Result.h"
#include "storage/StorageArchive.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kax {

// Both fail, naming the file, when a picture or description of the archive cannot be used.
Result<std::unique_ptr<Surface>> drawContactSheet(StorageArchive& archive);
// scroll runs from 0 to 2560 (larger values are taken as 2560).
Result<std::unique_ptr<Surface>> drawPanorama(StorageArchive& archive, uint32_t scroll);

} // namespace kax
