// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows finished frames in the game window, letterboxed: scaled by a whole factor, pixels kept
// sharp, when the window holds the frame at least twice; otherwise as large as the window allows,
// smoothly. Pointer positions come back in frame pixels whatever the scale (see PictureMapping.h).
// A frame equal to the one shown, in a window that did not change, is not drawn again.
//
// Two ways to the screen. The CPU way scales and converts the frame in one pass straight into the
// window's own surface (shared memory on X11) or, on Wayland, into shared memory buffers of our
// own (WaylandBuffers.h) at the output's pixel density, and sends only the rows that changed; it
// loads no GL stack and needs no renderer. The GPU way uploads the frame to an SDL streaming texture of the
// same layout and lets SDL's renderer scale it, with vsync; it pays only with a real graphics
// card's renderer. Both work with SDL's dummy video driver, so headless runs present real frames.

#include "platform/display/FrameScaler.h"
#include "platform/display/PixelLayout.h"
#include "platform/display/SdlHandles.h"
#include "platform/display/WaylandBuffers.h"
#include "platform/system/Result.h"
#include "platform/window/PictureMapping.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_Rect;
struct SDL_Surface;

namespace kax {

class Surface;

// Which way frames go to the screen (--renderer): Auto is the CPU way on Wayland and wherever the
// video driver offers a window surface, else the GPU way.
enum class RendererChoice : uint8_t { Auto, Cpu, Gpu };
// "auto", "cpu", "gpu"; false for anything else.
bool parseRendererChoice(std::string_view name, RendererChoice& choice);

// What the window shows: rows of width 0xAARRGGBB pixels.
struct ShownPicture {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

class SdlPresenter {
public:
    SdlPresenter() = default;
    ~SdlPresenter();
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Takes the window the way choice asks; fails when that way is not available.
    Result<> open(SDL_Window* window, RendererChoice choice = RendererChoice::Auto);
    // Prepares for frames of this size and layout.
    Result<> setMode(uint32_t width, uint32_t height, const PixelLayout& layout);
    // Shows one frame of the mode's size and layout; a frame like the last one shown is left as it
    // is on screen unless the window was uncovered or resized. False when it could not: the reason
    // goes to standard error, once for as long as it stays the same (it would come every frame).
    bool show(const Surface& frame);
    // What the window shows now, at the window's output size.
    Result<ShownPicture> readBack();
    void close();
    // Renderers opened from now on do not wait for the display's refresh (a timedemo).
    static void disableVsync();

    bool isOpen() const { return window_ != nullptr; }
    // The way taken by open: Cpu or Gpu.
    RendererChoice way() const { return renderer_ != nullptr ? RendererChoice::Gpu : RendererChoice::Cpu; }

private:
    // Says why a frame was not shown, unless that was the reason last said; false.
    bool frameFailed(const Failure& failure);
    bool openOnWayland();
    Result<> openRenderer();
    // Places the picture for an output of this size; a new size needs the whole window drawn.
    void placeFor(int outputWidth, int outputHeight);
    // Compares the frame with the one on screen row by row, marks the rows that differ with the
    // columns from their first to their last changed pixel and remembers them; true when any does.
    bool changed(const Surface& frame);
    // The part of the picture rows of span that the frame's changed columns reach.
    SDL_Rect sentRect(const RowSpan& span) const;
    bool showOnSurface(const Surface& frame);
    bool showOnWayland(const Surface& frame);
    bool showWithRenderer(const Surface& frame, bool newFrame);
    static int watchWindow(void* presenter, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SdlRenderer renderer_; // the GPU way only
    SdlTexture texture_;
    SDL_Surface* surface_ = nullptr; // the CPU way: the window's surface last drawn into
    WaylandBuffers wayland_;         // the CPU way on Wayland, which has no window surface
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t bitsPerPixel_ = 0;
    int outputWidth_ = -1;
    int outputHeight_ = -1;
    FrameScaler scaler_;
    PictureMapping mapping_;
    std::vector<uint8_t> shown_;       // the frame on screen, rows packed
    std::vector<uint8_t> changedRows_; // per frame row: differs from the one shown
    struct ColumnSpan {
        int32_t first = 0;
        int32_t end = 0;
    };
    std::vector<ColumnSpan> changedColumns_; // per changed frame row: its pixels [first, end) that differ
    std::vector<RowSpan> written_;
    std::vector<SDL_Rect> sent_;    // the window rectangles of written_, kept so a frame allocates nothing
    std::vector<uint32_t> staging_; // a window surface in a layout the scaler does not write
    bool redrawNeeded_ = true;      // the window was uncovered, resized or its mode changed
    std::string frameFailureSaid_;  // the reason a frame failed last time it was said
    static bool pacedByCompositor;  // a frame waits until the compositor asks for it (not in a timedemo)
};

} // namespace kax
