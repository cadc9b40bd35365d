#include "platform/display/SdlPresenter.h"

#include "platform/Diagnostics.h"
#include "platform/display/Surface.h"

#include <SDL.h>
#include <cstring>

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

void SdlPresenter::disableVsync() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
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
    SDL_AddEventWatch(watchWindow, this);
    redrawNeeded_ = true;
    return true;
}

// What the window system asks to be drawn again: an uncovered, shown, restored or resized window.
int SdlPresenter::watchWindow(void* context, SDL_Event* event) {
    auto* self = static_cast<SdlPresenter*>(context);
    if (event->type != SDL_WINDOWEVENT || self->window_ == nullptr ||
        event->window.windowID != SDL_GetWindowID(self->window_))
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        self->redrawNeeded_ = true;
        break;
    default:
        break;
    }
    return 0;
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
    shown_.clear();
    redrawNeeded_ = true;
    return true;
}

bool SdlPresenter::scalesByWholeFactor(int outputWidth, int outputHeight, uint32_t frameWidth,
                                       uint32_t frameHeight) {
    return outputWidth >= 2 * int(frameWidth) && outputHeight >= 2 * int(frameHeight);
}

// A whole factor keeps pixels square and sharp, but below twice the size it would leave much of
// the screen unused (1366 x 768 would show 640 x 480): there the largest fit is scaled smoothly.
void SdlPresenter::fitScale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    if (w != outputWidth_ || h != outputHeight_) redrawNeeded_ = true;
    outputWidth_ = w;
    outputHeight_ = h;
    const int wanted = scalesByWholeFactor(w, h, width_, height_) ? 1 : 0;
    if (wanted == integerScale_) return;
    if (SDL_RenderSetIntegerScale(renderer_, wanted ? SDL_TRUE : SDL_FALSE) != 0) return;
    SDL_SetTextureScaleMode(texture_, wanted ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    integerScale_ = wanted;
    redrawNeeded_ = true;
}

bool SdlPresenter::changed(const Surface& frame) {
    const size_t rowBytes = size_t(width_) * (bitsPerPixel_ / 8);
    const uint8_t* pixels = frame.pixels();
    const size_t pitch = size_t(frame.pitch());
    // One pass: a row that differs from the one shown is taken over at once.
    const bool fresh = shown_.size() != rowBytes * height_;
    if (fresh) shown_.resize(rowBytes * height_);
    bool different = fresh;
    for (uint32_t y = 0; y < height_; ++y) {
        const uint8_t* row = pixels + y * pitch;
        uint8_t* kept = shown_.data() + y * rowBytes;
        if (!fresh && std::memcmp(row, kept, rowBytes) == 0) continue;
        std::memcpy(kept, row, rowBytes);
        different = true;
    }
    return different;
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
    const bool newFrame = changed(frame);
    if (!newFrame && !redrawNeeded_) return true; // the screen shows it already
    redrawNeeded_ = false;
    if (newFrame && SDL_UpdateTexture(texture_, nullptr, frame.pixels(), frame.pitch()) != 0)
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
    redrawNeeded_ = true;
    return rc == 0 || fail("SDL_RenderReadPixels");
}

void SdlPresenter::close() {
    if (renderer_ != nullptr) SDL_DelEventWatch(watchWindow, this);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    width_ = height_ = bitsPerPixel_ = 0;
    shown_.clear();
}

} // namespace kax
