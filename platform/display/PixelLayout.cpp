// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/PixelLayout.h"

namespace kax {

// The 24- and 32-bit depths share their masks, since the fourth byte carries no colour. An
// unsupported depth leaves layout untouched.
bool pixelLayoutFor(uint32_t bitsPerPixel, PixelLayout& layout) {
    switch (bitsPerPixel) {
    case 16:
        layout = {16, 0xF800, 0x07E0, 0x001F};
        return true;
    case 24:
    case 32:
        layout = {bitsPerPixel, 0xFF0000, 0x00FF00, 0x0000FF};
        return true;
    default:
        return false;
    }
}

} // namespace kax
