#pragma once
// Shows finished frames in the game window: the frame is uploaded unchanged to an SDL streaming
// texture of the same pixel layout and drawn with vsync, letterboxed to the window: scaled by a
// whole factor, pixels kept sharp, when the window holds the frame at least twice; otherwise as
// large as the window allows, smoothly. Pointer positions come back in frame pixels whatever the
// scale. A frame equal to the one shown, in a window that did not change, is not drawn again.
// Works with SDL's dummy video driver (software renderer), so headless runs present real frames.

#include "platform/display/PixelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kax {

class Surface;

class SdlPresenter {
public:
    SdlPresenter() = default;
    ~SdlPresenter() { close(); }
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Creates the window's renderer (vsync when the driver offers it).
    bool open(SDL_Window* window);
    // (Re)creates the streaming texture for frames of this size and layout.
    bool setMode(uint32_t width, uint32_t height, const PixelLayout& layout);
    // Uploads and shows one frame of the mode's size and layout; a frame like the last one shown is
    // left as it is on screen unless the window was uncovered or resized.
    bool show(const Surface& frame);
    // What the renderer shows now, as 0xAARRGGBB pixels of the window's output size.
    bool readBack(std::vector<uint32_t>& pixels, int& width, int& height);
    void close();

    bool isOpen() const { return renderer_ != nullptr; }
    // The SDL call that failed last and SDL's reason.
    const std::string& lastError() const { return lastError_; }

    // Whether a window's output of this size shows the frame at a whole factor of 2 or more with
    // sharp pixels; otherwise it is fitted as large as it goes and scaled smoothly.
    static bool scalesByWholeFactor(int outputWidth, int outputHeight, uint32_t frameWidth,
                                    uint32_t frameHeight);

private:
    bool fail(const char* call);
    void fitScale();
    // Whether the frame differs from the one on screen; remembers it when it does.
    bool changed(const Surface& frame);
    static int watchWindow(void* presenter, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t bitsPerPixel_ = 0;
    int integerScale_ = -1; // unknown until the first frame
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::vector<uint8_t> shown_; // the frame on screen, rows packed
    bool redrawNeeded_ = true;   // the window was uncovered, resized or its mode changed
    std::string lastError_;
};

} // namespace kax
