// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display driver of the game window, in software: it reports the display modes, takes the
// window for full-screen use, sets a mode, creates the visible surface with its back buffer and
// off-screen surfaces in the mode's pixel layout, flips by handing the back buffer to the SDL
// presenter, and makes all its surfaces lost when the full-screen window loses the focus.
//
// The modes are 640 x 480 at 16, 24 and 32 bits per pixel. KAX_DISPLAY_DEPTHS (say "16,32")
// narrows the list to the depths it names, so every choice of depth can be exercised; set to a
// value naming none of them ("none") it leaves no mode at all.

#include "platform/display/Geometry.h"
#include "platform/display/PixelLayout.h"
#include "platform/display/SdlPresenter.h"
#include "platform/display/Surface.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kax {

class Window;

class DisplayDriver {
public:
    // Surfaces larger than this in either direction are refused, as display memory would.
    static constexpr uint32_t DisplayDriverMaxSurfaceSide = 8192;

    DisplayDriver();
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;

    // The depths of the modes of this size, in ascending order.
    std::vector<uint32_t> enumerateModes(uint32_t width, uint32_t height) const;
    // Takes the window for drawing (exclusive: full screen), the way renderer asks. Fails when the
    // window cannot be drawn into that way.
    Result<> setCooperativeLevel(Window& window, bool exclusive,
                                 RendererChoice renderer = RendererChoice::Auto);
    // Switches to a reported mode; fails for any other.
    Result<> setDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    // Setting a mode in two steps: a reported mode whose surfaces can be made before the window is
    // taken (fails for any other), then that mode shown in the window.
    Result<> chooseMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    Result<> showMode();
    // A mode of the depth's layout without a window: surfaces are made, nothing is ever shown (the
    // game replayed without a screen). Fails for a depth without a layout.
    Result<> setOffscreenMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    // The visible surface and the back buffer attached to it, in the mode's size and layout.
    std::unique_ptr<Surface> createPrimary();
    std::unique_ptr<Surface> attachedBackBuffer();
    // An off-screen surface in the mode's layout; null when no mode is set or the size is 0 or too
    // large.
    std::unique_ptr<Surface> createSurface(uint32_t width, uint32_t height);
    // Shows the back buffer; false (the frame stays unseen) when a surface is lost or SDL fails.
    bool flip(const Surface& primary, const Surface& back);
    // Every surface of this driver becomes lost, as when exclusive mode ends.
    void loseSurfaces() { lossCounter_->losses++; }

    // Where the window's client area lies on the screen.
    Point clientOrigin() const;
    const PixelLayout& layout() const { return layout_; }
    SdlPresenter& presenter() { return presenter_; }

private:
    Window* window_ = nullptr;
    SdlPresenter presenter_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    PixelLayout layout_;
    std::shared_ptr<SurfaceLossCounter> lossCounter_;
};

// The depths named by a KAX_DISPLAY_DEPTHS value ("16,32"), among those offered.
std::vector<uint32_t> narrowDepths(const char* setting, const std::vector<uint32_t>& offered);

} // namespace kax
