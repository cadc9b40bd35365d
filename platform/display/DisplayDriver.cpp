// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/DisplayDriver.h"

#include "platform/window/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace kax {
namespace {

// Offers one display size in a few depths and turns the chosen depth into the pixel layout its
// surfaces are made in. A requested mode is checked against the enumerated depths, then stored as
// width, height and layout; the surface makers read these, so a mode must be chosen first, with or
// without a window. What is seen goes through the presenter, which is opened on the window, told
// the mode and handed the back buffer at each flip. The surfaces share one loss counter, so a
// single increment reaches them all.
constexpr uint32_t ModeWidth = 640;
constexpr uint32_t ModeHeight = 480;
const std::vector<uint32_t> ModeDepths = {16, 24, 32};

} // namespace

// With 16, 24 and 32 offered, "32,16,16,8" gives {16, 32}: 8 is not offered, the second 16 is
// dropped, and the sort restores the ascending order callers are promised. A null setting, an
// unset variable, keeps the whole list.
std::vector<uint32_t> narrowDepths(const char* setting, const std::vector<uint32_t>& offered) {
    if (setting == nullptr) return offered;
    std::vector<uint32_t> named;
    const char* p = setting;
    while (*p != '\0') {
        char* end = nullptr;
        const unsigned long value = std::strtoul(p, &end, 10);
        if (end == p) {
            ++p; // a separator or anything else that is not a number
            continue;
        }
        // Compared as the full unsigned long, so the cast below only narrows a value already equal
        // to an offered depth.
        if (std::find(offered.begin(), offered.end(), value) != offered.end() &&
            std::find(named.begin(), named.end(), value) == named.end())
            named.push_back(uint32_t(value));
        p = end;
    }
    std::sort(named.begin(), named.end());
    return named;
}

DisplayDriver::DisplayDriver() : lossCounter_(std::make_shared<SurfaceLossCounter>()) {}

std::vector<uint32_t> DisplayDriver::enumerateModes(uint32_t width, uint32_t height) const {
    if (width != ModeWidth || height != ModeHeight) return {};
    return narrowDepths(std::getenv("KAX_DISPLAY_DEPTHS"), ModeDepths);
}

Result<> DisplayDriver::setCooperativeLevel(Window& window, bool, RendererChoice renderer) {
    if (!window.isWindow()) return Failure{"the display has no window"};
    // Borrowed, not owned: clientOrigin() reads it later, so the window must outlive that use.
    window_ = &window;
    return presenter_.open(window.handle(), renderer);
}

Result<> DisplayDriver::setDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    if (Result<> chosen = chooseMode(width, height, bitsPerPixel); !chosen) return chosen;
    return showMode();
}

Result<> DisplayDriver::chooseMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    const std::vector<uint32_t> depths = enumerateModes(width, height);
    if (std::find(depths.begin(), depths.end(), bitsPerPixel) == depths.end())
        return Failure{"no display mode of " + std::to_string(width) + " x " + std::to_string(height) +
                       " at " + std::to_string(bitsPerPixel) + " bits per pixel is offered"};
    return setOffscreenMode(width, height, bitsPerPixel);
}

Result<> DisplayDriver::showMode() {
    return presenter_.setMode(width_, height_, layout_);
}

Result<> DisplayDriver::setOffscreenMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // Filled in a local first, so a refused depth leaves the previous mode whole.
    PixelLayout layout;
    if (!pixelLayoutFor(bitsPerPixel, layout))
        return Failure{"no layout of " + std::to_string(bitsPerPixel) + " bits per pixel"};
    width_ = width;
    height_ = height;
    layout_ = layout;
    return {};
}

std::unique_ptr<Surface> DisplayDriver::createPrimary() {
    // A width of 0 means no mode has been set.
    if (width_ == 0) return nullptr;
    return std::make_unique<Surface>(width_, height_, layout_, lossCounter_);
}

std::unique_ptr<Surface> DisplayDriver::attachedBackBuffer() {
    std::unique_ptr<Surface> back = createPrimary();
    // A frame's layers overlap: kept until shown, each pixel is written about once.
    if (back != nullptr) back->setDeferred(true);
    return back;
}

std::unique_ptr<Surface> DisplayDriver::createSurface(uint32_t width, uint32_t height) {
    if (layout_.bitsPerPixel == 0 || width == 0 || height == 0 || width > DisplayDriverMaxSurfaceSide ||
        height > DisplayDriverMaxSurfaceSide)
        return nullptr;
    return std::make_unique<Surface>(width, height, layout_, lossCounter_);
}

bool DisplayDriver::flip(const Surface& primary, const Surface& back) {
    if (primary.isLost() || back.isLost()) return false;
    return presenter_.show(back);
}

Point DisplayDriver::clientOrigin() const {
    Point origin;
    if (window_ != nullptr && window_->handle() != nullptr)
        SDL_GetWindowPosition(window_->handle(), &origin.x, &origin.y);
    return origin;
}

} // namespace kax
