// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/DisplayDevice.h"

#include "platform/window/Window.h"

#include <vector>

namespace kax {

// One pass notes whether the requested depth occurs and tracks both extremes. With 16 and 32
// offered and 24 requested, DisplayFlagPreferDeepest gives 32, and without it the result is 16.
uint32_t chooseDisplayDepth(const uint32_t* depths, size_t count, uint32_t requested, uint32_t flags) {
    bool seen = false;
    uint32_t smallest = 0xFFFFFFFF;
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i) {
        seen = seen || depths[i] == requested;
        if (depths[i] < smallest) smallest = depths[i];
        if (depths[i] > largest) largest = depths[i];
    }
    if (seen) return requested;
    // An empty list leaves the starting value untouched; prepare turns the 0 into a failure.
    if (smallest == 0xFFFFFFFF) return 0;
    return (flags & DisplayFlagPreferDeepest) ? largest : smallest;
}

Result<> DisplayDevice::create(Window& window, uint32_t modeWidth, uint32_t modeHeight,
                               uint32_t requestedDepth, bool full) {
    if (Result<> prepared = prepare(modeWidth, modeHeight, requestedDepth, full); !prepared) return prepared;
    return show(window);
}

Result<> DisplayDevice::prepare(uint32_t modeWidth, uint32_t modeHeight, uint32_t requestedDepth, bool full) {
    width = modeWidth;
    height = modeHeight;
    fullScreen = full;
    // Cleared so that present flips again if this device was offscreen before.
    offscreen = false;
    bitsPerPixel = requestedDepth;
    directDraw = std::make_unique<DisplayDriver>();
    // Only a full-screen display picks among the offered modes; a window goes on with the
    // requested depth. The flags are read here, so they must be set before this call.
    if (fullScreen && (flags & DisplayFlagChooseDepth)) {
        const std::vector<uint32_t> depths = directDraw->enumerateModes(width, height);
        const uint32_t chosen = chooseDisplayDepth(depths.data(), depths.size(), bitsPerPixel, flags);
        if (chosen == 0)
            return Failure{"no display mode of " + std::to_string(width) + " x " + std::to_string(height) +
                           " is offered"};
        bitsPerPixel = chosen;
    }
    if (Result<> mode = directDraw->chooseMode(width, height, bitsPerPixel); !mode) return mode;
    primary = directDraw->createPrimary();
    back = directDraw->attachedBackBuffer();
    if (primary == nullptr || back == nullptr) return Failure{"the display's surfaces cannot be made"};
    // The masks come from the back buffer that was really made, not from the requested depth,
    // because drawing writes its pixels in that layout.
    const PixelLayout& layout = back->layout();
    buildPixelFormatTable(layout.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask);
    return {};
}

Result<> DisplayDevice::show(Window& window) {
    // The driver exists only after prepare, so calling show first, or after release, ends here
    // with a failure.
    if (directDraw == nullptr) return Failure{"the display has no mode"};
    // The window may not have the state prepare was told; the depth stays as it is and only the
    // flag follows the window.
    fullScreen = window.fullScreen(); // the depth was chosen for the screen asked for
    if (Result<> level = directDraw->setCooperativeLevel(window, fullScreen, renderer); !level) return level;
    if (Result<> mode = directDraw->showMode(); !mode) return mode;
    // Read last, once the mode is on the screen.
    clientOrigin = directDraw->clientOrigin();
    return {};
}

Result<> DisplayDevice::createOffscreen(uint32_t modeWidth, uint32_t modeHeight, uint32_t depth) {
    width = modeWidth;
    height = modeHeight;
    fullScreen = false;
    offscreen = true;
    bitsPerPixel = depth;
    directDraw = std::make_unique<DisplayDriver>();
    if (Result<> mode = directDraw->setOffscreenMode(width, height, bitsPerPixel); !mode) return mode;
    // Never shown, so drawn at once: a deferred back buffer keeps its blits until it is shown.
    primary = directDraw->createPrimary();
    // Both surfaces come from createPrimary here, unlike in prepare, where the back buffer is the
    // one attached to the visible surface.
    back = directDraw->createPrimary();
    if (primary == nullptr || back == nullptr) return Failure{"the display's surfaces cannot be made"};
    const PixelLayout& layout = back->layout();
    buildPixelFormatTable(layout.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask);
    return {};
}

void DisplayDevice::present() {
    if (offscreen) return; // there is no screen to show it on
    if (directDraw != nullptr && primary != nullptr && back != nullptr) directDraw->flip(*primary, *back);
}

// Each surface is checked by itself, and the table is rebuilt only after a restore, since the
// restored back buffer may have another pixel layout.
void DisplayDevice::restoreLost() {
    bool restored = false;
    if (primary != nullptr && primary->isLost()) {
        primary->restore();
        restored = true;
    }
    if (back != nullptr && back->isLost()) {
        back->restore();
        restored = true;
    }
    if (restored && back != nullptr) {
        const PixelLayout& layout = back->layout();
        buildPixelFormatTable(layout.bitsPerPixel, layout.redMask, layout.greenMask, layout.blueMask);
    }
}

void DisplayDevice::loseSurfaces() {
    if (directDraw != nullptr) directDraw->loseSurfaces();
}

// Resetting an empty pointer does nothing, so the destructor may follow an explicit release.
// Afterwards present does nothing and createSurface returns null.
void DisplayDevice::release() {
    back.reset();
    primary.reset();
    directDraw.reset();
}

void DisplayDevice::buildPixelFormatTable(uint32_t bitCount, uint32_t redMask, uint32_t greenMask,
                                          uint32_t blueMask) {
    // The kax:: prefix reaches the free function, which the member of the same name would
    // otherwise hide.
    kax::buildPixelFormatTable(pixelFormat, bitCount, redMask, greenMask, blueMask);
}

std::unique_ptr<Surface> DisplayDevice::createSurface(uint32_t surfaceWidth, uint32_t surfaceHeight) {
    // No driver exists before prepare or createOffscreen, so callers must be ready for null.
    if (directDraw == nullptr) return nullptr;
    return directDraw->createSurface(surfaceWidth, surfaceHeight);
}

} // namespace kax
