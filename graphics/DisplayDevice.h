// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's full-screen display: the display driver, the visible surface with one back buffer,
// and the table that turns colours into back-buffer pixels. Every drawing routine writes into
// `back`; the frame loop shows it once per frame with present.

#include "graphics/PixelFormatTable.h"
#include "platform/display/DisplayDriver.h"
#include "platform/display/Geometry.h"
#include "platform/display/Surface.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kax {

class Window;

enum DisplayFlags : uint32_t {
    DisplayFlagChooseDepth = 1,   // choose the depth among the modes the display offers
    DisplayFlagPreferDeepest = 2, // when the requested depth is missing take the deepest, not the shallowest
};

class DisplayDevice {
public:
    DisplayDevice() = default;
    ~DisplayDevice() { release(); }
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    // Takes the window full screen at width x height and the requested depth (or the best offered
    // one, see flags) with a back buffer: prepare, then show. Fails at the first step that fails,
    // with the reason for the player's message; what was made before stays until release.
    Result<> create(Window& window, uint32_t width, uint32_t height, uint32_t requestedDepth,
                    bool fullScreen);
    // What needs no window: the depth, the visible surface, the back buffer and the pixel table, so
    // that pictures can be made while the window is still being made.
    Result<> prepare(uint32_t width, uint32_t height, uint32_t requestedDepth, bool fullScreen);
    // The prepared mode goes to the window's screen, full screen as the window is. Surfaces can be
    // made meanwhile on another thread.
    Result<> show(Window& window);
    // The same without a window, at exactly the depth: a back buffer that is drawn into and never
    // shown (the game replayed without a screen).
    Result<> createOffscreen(uint32_t width, uint32_t height, uint32_t depth);
    // Shows the finished back buffer; a failed flip leaves the frame unseen.
    void present();
    // Called before any drawing of a frame: restores the visible surface and the back buffer when
    // they were lost and then rebuilds the pixel table. Image surfaces are restored by their sets.
    void restoreLost();
    // The window lost the focus: every surface of the display becomes lost.
    void loseSurfaces();
    // Releases the back buffer, the visible surface and the driver, in this order.
    void release();

    void buildPixelFormatTable(uint32_t bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    // An off-screen surface in the back buffer's layout; null when the display cannot make one.
    std::unique_ptr<Surface> createSurface(uint32_t surfaceWidth, uint32_t surfaceHeight);

    std::unique_ptr<DisplayDriver> directDraw;
    std::unique_ptr<Surface> primary;
    std::unique_ptr<Surface> back;
    uint32_t width = 0;
    uint32_t height = 0;
    bool fullScreen = false;
    bool offscreen = false; // made by createOffscreen: drawn into, never shown
    uint32_t bitsPerPixel = 0;
    Point clientOrigin;
    PixelFormatTable pixelFormat;
    uint32_t flags = DisplayFlagChooseDepth | DisplayFlagPreferDeepest;
    RendererChoice renderer = RendererChoice::Auto; // how frames go to the screen
};

// The depth create picks from the offered ones: the requested one when offered, else the deepest
// or shallowest by flags; 0 when nothing is offered.
uint32_t chooseDisplayDepth(const uint32_t* depths, size_t count, uint32_t requested, uint32_t flags);

} // namespace kax
