// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One picture of a scene's constant name table, and the application's own table. The order of a
// table is the slot index its owner draws with; each scene keeps its table beside it.

#include <cstddef>
#include <cstdint>

namespace kax {

enum ImageDescriptionKind : uint8_t {
    ImageDescriptionSprites = 0, // a sprite sheet description, "<name>.spr"
    ImageDescriptionFont = 1,    // a font description, "<name>.fnt"
    ImageDescriptionNone = 2,
};

struct ImageName {
    const char* name;        // base name in the archive, without extension
    uint8_t wantsMask;       // nonzero: build a one-bit opacity mask for hit tests
    uint8_t descriptionKind; // ImageDescriptionKind; 2 or more: none
};

// The mouse pointers and the area shot's footprint (slot 0, "GameUi").
extern const ImageName applicationImages[1];

template <size_t N>
constexpr uint32_t imageCount(const ImageName (&)[N]) {
    return uint32_t(N);
}

} // namespace kax
