#include "platform/display/SdlPresenter.h"

#include "platform/Diagnostics.h"
#include "platform/display/Surface.h"

#include <SDL.h>

namespace kax {
namespace {

// Texture formats whose memory order matches our little-endian pixels bit for bit.
Uint32 textureFormatFor(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 16:
        return SDL_PIXELFORMAT_RGB565;
    case 24:
        return SDL_PIXELFORMAT_BGR24; // bytes blue, green, red: the value 0xRRGGBB little-endian
    case 32:
        return SDL_PIXELFORMAT_RGB888; // 0x00RRGGBB
    default:
        return SDL_PIXELFORMAT_UNKNOWN;
    }
}

} // namespace

bool SdlPresenter::fail(const char* call) {
    std::string error = std::string(call) + " failed: " + SDL_GetError();
    if (error != lastError_) reportDiagnostic(error); // a failure repeated every frame is said once
    lastError_ = std::move(error);
    return false;
}

bool SdlPresenter::open(SDL_Window* window) {
    close();
    if (window == nullptr) {
        lastError_ = "no window";
        return false;
    }
    window_ = window;
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (renderer_ == nullptr) return fail("SDL_CreateRenderer");
    return true;
}

bool SdlPresenter::setMode(uint32_t width, uint32_t height, const PixelLayout& layout) {
    if (renderer_ == nullptr) {
        lastError_ = "no renderer";
        return false;
    }
    const Uint32 format = textureFormatFor(layout.bitsPerPixel);
    if (format == SDL_PIXELFORMAT_UNKNOWN) {
        lastError_ = "unsupported depth";
        return false;
    }
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, int(width), int(height));
    if (texture_ == nullptr) return fail("SDL_CreateTexture");
    if (SDL_RenderSetLogicalSize(renderer_, int(width), int(height)) != 0)
        return fail("SDL_RenderSetLogicalSize");
    width_ = width;
    height_ = height;
    bitsPerPixel_ = layout.bitsPerPixel;
    integerScale_ = -1;
    return true;
}

// A whole scale factor keeps pixels square and sharp; below 640 x 480 only a fractional one fits.
void SdlPresenter::fitScale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const int wanted = (w >= int(width_) && h >= int(height_)) ? 1 : 0;
    if (wanted == integerScale_) return;
    if (SDL_RenderSetIntegerScale(renderer_, wanted ? SDL_TRUE : SDL_FALSE) == 0) integerScale_ = wanted;
}

bool SdlPresenter::show(const Surface& frame) {
    if (texture_ == nullptr) {
        lastError_ = "no mode set";
        return false;
    }
    if (frame.width() != width_ || frame.height() != height_ || frame.bitsPerPixel() != bitsPerPixel_) {
        lastError_ = "frame does not match the mode";
        return false;
    }
    fitScale();
    if (SDL_UpdateTexture(texture_, nullptr, frame.pixels(), frame.pitch()) != 0)
        return fail("SDL_UpdateTexture");
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (SDL_RenderClear(renderer_) != 0) return fail("SDL_RenderClear");
    if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return fail("SDL_RenderCopy");
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlPresenter::readBack(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (renderer_ == nullptr) return false;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return fail("SDL_GetRendererOutputSize");
    pixels.assign(size_t(width) * size_t(height), 0);
    // Read the whole output, letterbox included, whatever logical size is set.
    SDL_Rect all{0, 0, width, height};
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    const int rc = SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_RenderSetLogicalSize(renderer_, int(width_), int(height_));
    integerScale_ = -1;
    return rc == 0 || fail("SDL_RenderReadPixels");
}

void SdlPresenter::close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    width_ = height_ = bitsPerPixel_ = 0;
}

} // namespace kax
