// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/SdlPresenter.h"

#include "platform/display/Surface.h"
#include "platform/system/Diagnostics.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstring>

namespace kax {
namespace {

// Texture formats whose memory order matches our little-endian pixels bit for bit.
Uint32 textureFormatFor(uint32_t bitsPerPixel) {
    // The result only serves setMode, which turns the unknown format into an "unsupported depth"
    // failure, so a depth missing here can't be shown with any way of output, even those that use
    // no texture.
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

// Window surfaces the scaler writes into directly: 32-bit 0x??RRGGBB.
bool takesScaledPixels(const SDL_Surface* surface) {
    // The two formats differ only in the top byte, unused in one and alpha in the other. The
    // scaler writes 0xFF there, which suits both, so a surface of either kind needs no staging
    // buffer.
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Copying through memcpy allows the read at any address, since rows and the offsets into them need
// not be aligned to eight bytes. The values are only compared for equality, so byte order doesn't
// matter.
uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The bytes [first, end) from the first to the last in which a and b differ; first == end when none
// does.
void differingBytes(const uint8_t* a, const uint8_t* b, size_t n, size_t& first, size_t& end) {
    // Both ends are narrowed eight bytes at a time, then byte by byte. For two 16-byte rows that
    // differ only in byte 9, first goes to 8 and then 9; end stays at 16 in the wide loop, as only
    // 7 bytes remain, and then steps down to 10, giving [9, 10).
    first = 0;
    while (first + 8 <= n && load64(a + first) == load64(b + first)) first += 8;
    while (first < n && a[first] == b[first]) ++first;
    // The backward scan stops at first, so equal rows, where first has already reached n, give an
    // empty range instead of running below the start.
    end = n;
    while (end - first >= 8 && load64(a + end - 8) == load64(b + end - 8)) end -= 8;
    while (end > first && a[end - 1] == b[end - 1]) --end;
}

// An SDL call's failure with SDL's reason.
Failure sdlFailure(const char* call) {
    // SDL keeps one current error text, so this has to be called before another SDL call can
    // replace it.
    return Failure{std::string(call) + " failed: " + SDL_GetError()};
}

struct RendererName {
    RendererChoice choice;
    const char* name;
};
constexpr RendererName RendererNames[] = {
    {RendererChoice::Auto, "auto"},
    {RendererChoice::Cpu, "cpu"},
    {RendererChoice::Gpu, "gpu"},
};

} // namespace

bool parseRendererChoice(std::string_view name, RendererChoice& choice) {
    // Names match exactly, case included. An unknown name leaves choice as the caller set it.
    for (const RendererName& n : RendererNames)
        if (name == n.name) {
            choice = n.choice;
            return true;
        }
    return false;
}

SdlPresenter::~SdlPresenter() {
    close();
}

// Lets the show functions end with one expression that both reports and returns false. A reason
// equal to the last one reported is not repeated, so a failure that recurs with every frame is
// said once rather than flooding the diagnostics.
bool SdlPresenter::frameFailed(const Failure& failure) {
    if (failure.reason != frameFailureSaid_) reportDiagnostic(failure.reason);
    frameFailureSaid_ = failure.reason;
    return false;
}

bool SdlPresenter::pacedByCompositor = true;

void SdlPresenter::disableVsync() {
    // SDL reads this hint while creating a renderer, where it overrides the vsync flag passed by
    // openRenderer. A renderer that is already open keeps its pacing, so this belongs before open.
    // The flag below does the same job for the Wayland buffers and is read with each frame.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    pacedByCompositor = false;
}

Result<> SdlPresenter::open(SDL_Window* window, RendererChoice choice) {
    // Opening again starts from a clean state: the watch and the mapping of an earlier window are
    // removed before window_ is replaced.
    close();
    if (window == nullptr) return Failure{"no window"};
    window_ = window;
    // Auto tries Wayland buffers, then the window surface, then a renderer. Cpu stops before the
    // renderer, and Gpu goes straight to it. The condition opens the Wayland buffers as a side
    // effect, which is why its branch is empty.
    if (choice != RendererChoice::Gpu && openOnWayland()) {
        // Our own buffers: SDL's Wayland driver has no window surface.
    } else if (choice != RendererChoice::Gpu) {
        // Without this SDL may back the window surface with a renderer of its own, GL stack and all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window) == nullptr && (choice == RendererChoice::Cpu || !openRenderer())) {
            // The watch and the mapping are not registered yet, so window_ is cleared to keep
            // close from removing them and to make show and setMode refuse.
            window_ = nullptr;
            return sdlFailure("SDL_GetWindowSurface");
        }
    } else if (Result<> renderer = openRenderer(); !renderer) {
        window_ = nullptr;
        return renderer;
    }
    // Registered last, once a way of output is open. SDL holds the raw this pointer, and the
    // mapping is handed over by address, so the presenter must not move in memory until close has
    // withdrawn both.
    SDL_AddEventWatch(watchWindow, this);
    setPictureMapping(window_, &mapping_);
    redrawNeeded_ = true;
    return {};
}

bool SdlPresenter::openOnWayland() {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the call, to know which layout of the
    // structure the caller was built with.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    const Result<> opened = wayland_.open(info.info.wl.display, info.info.wl.surface);
    if (opened) return true;
    // A failure here is reported but does not end open, which goes on to the window surface.
    reportDiagnostic(opened.reason());
#endif
    return false; // an SDL built without Wayland (the browser's) has no such window
}

Result<> SdlPresenter::openRenderer() {
    // Vsync is preferred, but a driver may refuse it; the second attempt takes a renderer without
    // it rather than none.
    renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC));
    if (renderer_ == nullptr) renderer_.reset(SDL_CreateRenderer(window_, -1, 0));
    if (renderer_ == nullptr) return sdlFailure("SDL_CreateRenderer");
    return {};
}

// What the window system asks to be drawn again: an uncovered, shown, restored or resized window.
int SdlPresenter::watchWindow(void* context, SDL_Event* event) {
    auto* self = static_cast<SdlPresenter*>(context);
    // A watch sees the events of the whole program, so other kinds of event and other windows are
    // passed over.
    if (event->type != SDL_WINDOWEVENT || self->window_ == nullptr ||
        event->window.windowID != SDL_GetWindowID(self->window_))
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Only a flag is set here; the drawing waits for the next show, which then repaints even
        // when the frame has not changed.
        self->redrawNeeded_ = true;
        break;
    case SDL_WINDOWEVENT_MOVED: // a window manager may place the window after its size
        putBackPointer(self->window_, true);
        break;
    default:
        break;
    }
    // SDL ignores the result of an event watch, so this does not filter the event out.
    return 0;
}

Result<> SdlPresenter::setMode(uint32_t width, uint32_t height, const PixelLayout& layout) {
    if (window_ == nullptr) return Failure{"no window"};
    const Uint32 format = textureFormatFor(layout.bitsPerPixel);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return Failure{"unsupported depth"};
    if (renderer_ != nullptr) {
        // The old texture is replaced even when only the size changes, because a texture's size
        // and format are fixed at creation.
        texture_.reset(
            SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STREAMING, int(width), int(height)));
        if (texture_ == nullptr) return sdlFailure("SDL_CreateTexture");
    }
    width_ = width;
    height_ = height;
    bitsPerPixel_ = layout.bitsPerPixel;
    // No real output has this size, so the next placeFor can't return early and configures the
    // scaler for the new mode.
    outputWidth_ = outputHeight_ = -1;
    // An empty copy makes the next frame count as wholly changed. With a renderer this also
    // ensures that the new texture is filled before it is drawn.
    shown_.clear();
    redrawNeeded_ = true;
    return {};
}

void SdlPresenter::placeFor(int outputWidth, int outputHeight) {
    // Runs with each frame but works only when the output size differs from the last one, or after
    // setMode has reset it.
    if (outputWidth == outputWidth_ && outputHeight == outputHeight_) return;
    outputWidth_ = outputWidth;
    outputHeight_ = outputHeight;
    const PicturePlace place = placePicture(outputWidth, outputHeight, width_, height_);
    scaler_.configure(width_, height_, bitsPerPixel_, place);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // The mapping is rebuilt in place because its address was handed out in open. The fields about
    // the held, put and restored pointer are carried over from the old value; the rest follows
    // from the new placement. The initialiser goes by position, so its order has to match the
    // structure's declaration.
    const PictureMapping before = mapping_;
    mapping_ = {place.picture.left,
                place.picture.top,
                place.picture.width(),
                place.picture.height(),
                width_,
                height_,
                windowWidth,
                windowHeight,
                outputWidth,
                outputHeight,
                before.pointerHeld,
                before.heldX,
                before.heldY,
                before.pointerPut,
                before.putX,
                before.putY,
                false,
                before.restoreUnseen,
                before.restoreX,
                before.restoreY};
    // Comes after the new mapping is in place, as the picture may now lie elsewhere in the window.
    putBackPointer(window_);
    if (texture_ != nullptr)
        SDL_SetTextureScaleMode(texture_.get(),
                                place.wholeFactor != 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    redrawNeeded_ = true;
}

// Compares the frame with the copy of the last one in shown_, updates that copy, and fills
// changedRows_ and changedColumns_ for the scaler and sentRect. Because the copy is updated at
// once, asking twice about the same frame answers false the second time; call it once per frame.
bool SdlPresenter::changed(const Surface& frame) {
    const uint32_t bytesPerPixel = bitsPerPixel_ / 8;
    const size_t rowBytes = size_t(width_) * bytesPerPixel;
    const uint8_t* pixels = frame.pixels();
    const size_t pitch = size_t(frame.pitch());
    // One pass: what differs in a row from the one shown is taken over at once.
    const bool fresh = shown_.size() != rowBytes * height_;
    if (fresh) shown_.resize(rowBytes * height_);
    // The flags start at zero for each frame. The column ranges are not reset, so they hold good
    // only for rows whose flag is set.
    changedRows_.assign(height_, 0);
    changedColumns_.resize(height_);
    bool different = fresh;
    for (uint32_t y = 0; y < height_; ++y) {
        const uint8_t* row = pixels + y * pitch;
        uint8_t* kept = shown_.data() + y * rowBytes;
        if (!fresh && std::memcmp(row, kept, rowBytes) == 0) continue;
        size_t first = 0, end = rowBytes;
        if (!fresh) differingBytes(row, kept, rowBytes, first, end);
        std::memcpy(kept + first, row + first, end - first);
        changedRows_[y] = 1;
        // Bytes become whole pixels, rounded down at the start and up at the end. With 2 bytes per
        // pixel, the byte range [9, 10) gives 9 / 2 = 4 and (10 + 1) / 2 = 5, so pixel 4 alone.
        changedColumns_[y] = {int32_t(first / bytesPerPixel),
                              int32_t((end + bytesPerPixel - 1) / bytesPerPixel)};
        different = true;
    }
    return different;
}

SDL_Rect SdlPresenter::sentRect(const RowSpan& span) const {
    const PicturePlace& place = scaler_.place();
    const Rect& picture = place.picture;
    // A filtered picture row or column mixes two neighbouring frame pixels: one more on each side.
    const int64_t margin = place.wholeFactor != 0 ? 0 : 1;
    const int64_t frameRows = height_, frameColumns = width_;
    // Maps the span back to the frame rows it samples. With 480 frame rows shown on 960 at top 0,
    // the span [10, 12) gives 10 * 480 / 960 = 5 and 11 * 480 / 960 = 5: frame row 5 alone.
    const int64_t firstRow =
        std::max<int64_t>(0, (span.first - picture.top) * frameRows / picture.height() - margin);
    const int64_t lastRow = std::min<int64_t>(
        frameRows - 1, (span.end - 1 - picture.top) * frameRows / picture.height() + margin);
    int64_t first = frameColumns, end = 0;
    for (int64_t y = firstRow; y <= lastRow; ++y)
        if (changedRows_[size_t(y)] != 0) {
            first = std::min<int64_t>(first, changedColumns_[size_t(y)].first);
            end = std::max<int64_t>(end, changedColumns_[size_t(y)].end);
        }
    // With no flagged row in reach there is no column range to go by, so the full picture width is
    // used.
    if (first >= end) return {picture.left, span.first, picture.width(), span.end - span.first};
    // Back to output columns, rounded outwards so that partly covered pixels are included. For 640
    // columns filtered to 960 and a change in [100, 110), the margin gives [99, 111); then 99 *
    // 960 / 640 = 148, and 111 * 960 / 640 = 166.5 is rounded up to 167.
    first = std::max<int64_t>(0, first - margin) * picture.width() / frameColumns;
    end = (std::min<int64_t>(frameColumns, end + margin) * picture.width() + frameColumns - 1) / frameColumns;
    return {int(picture.left + first), span.first, int(end - first), span.end - span.first};
}

bool SdlPresenter::show(const Surface& frame) {
    if (window_ == nullptr || width_ == 0) return frameFailed(Failure{"no mode set"});
    // The scaler and the row comparison work from the mode's size and depth, so a frame of another
    // shape would be read out of bounds.
    if (frame.width() != width_ || frame.height() != height_ || frame.bitsPerPixel() != bitsPerPixel_)
        return frameFailed(Failure{"frame does not match the mode"});
    if (wayland_.isOpen()) return showOnWayland(frame);
    if (renderer_ == nullptr) return showOnSurface(frame);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0)
        return frameFailed(sdlFailure("SDL_GetRendererOutputSize"));
    // The placement comes first: it may set redrawNeeded_, which showWithRenderer reads.
    placeFor(w, h);
    return showWithRenderer(frame, changed(frame));
}

bool SdlPresenter::showOnSurface(const Surface& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_); // a new one after each resize
    if (surface == nullptr) return frameFailed(sdlFailure("SDL_GetWindowSurface"));
    // A different surface doesn't hold the picture drawn before, so writing just the changed rows
    // would leave the rest of it undrawn.
    if (surface != surface_) redrawNeeded_ = true;
    surface_ = surface;
    placeFor(surface->w, surface->h);
    const bool newFrame = changed(frame);
    if (!newFrame && !redrawNeeded_) return true; // the screen shows it already
    // Remembered before the flag is cleared, since the clearing, scaling, converting and sending
    // below all depend on it.
    const bool whole = redrawNeeded_;
    redrawNeeded_ = false;

    const bool direct = takesScaledPixels(surface);
    // The staging picture lasts from one frame to the next, so here too only changed rows need
    // scaling. Its rows are packed, four bytes a pixel.
    if (!direct) staging_.resize(size_t(surface->w) * size_t(surface->h));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return frameFailed(sdlFailure("SDL_LockSurface"));
    uint8_t* target =
        direct ? static_cast<uint8_t*>(surface->pixels) : reinterpret_cast<uint8_t*>(staging_.data());
    const ptrdiff_t pitch = direct ? surface->pitch : surface->w * 4;
    if (whole) {
        for (int y = 0; y < surface->h; ++y)
            std::memset(target + y * pitch, 0, size_t(surface->w) * 4); // the bars
    }
    written_.clear();
    // Null asks for all picture rows; otherwise the flags just set by changed limit the work.
    scaler_.scale(frame.pixels(), frame.pitch(), whole ? nullptr : changedRows_.data(), target, pitch,
                  written_);

    // Only the columns that changed go to the window: the X server copies every pixel it is sent.
    sent_.clear();
    for (const RowSpan& span : written_) sent_.push_back(sentRect(span));
    if (!direct) {
        const auto convert = [&](const SDL_Rect& r) {
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, target + r.y * pitch + r.x * 4, int(pitch),
                              surface->format->format,
                              static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch +
                                  r.x * surface->format->BytesPerPixel,
                              surface->pitch);
        };
        // A full redraw converts the bars as well, which lie outside the rectangles in sent_.
        if (whole)
            convert({0, 0, surface->w, surface->h});
        else
            for (const SDL_Rect& r : sent_) convert(r);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const int rc = whole ? SDL_UpdateWindowSurface(window_)
                         : SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size()));
    return rc == 0 || frameFailed(sdlFailure("SDL_UpdateWindowSurface"));
}

bool SdlPresenter::showOnWayland(const Surface& frame) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height); // at the output's density
    if (width <= 0 || height <= 0) return true;          // not configured yet
    // The buffers take the new size before next hands one out, so the target matches the placement
    // computed below.
    wayland_.setSize(width, height, height_);
    placeFor(width, height);
    const bool newFrame = changed(frame);
    if (!newFrame && !redrawNeeded_) return true;
    // A redraw can be due while no frame row has changed, so the buffers are told that what they
    // hold no longer counts.
    if (redrawNeeded_) wayland_.invalidate();
    redrawNeeded_ = false;
    const Result<const WaylandBuffers::Target*> next = wayland_.next(changedRows_.data(), pacedByCompositor);
    if (!next) return frameFailed(Failure{next.reason()});
    const WaylandBuffers::Target* target = *next;
    if (target == nullptr) return true; // no buffer free in a timedemo: its rows go with the next frame
    if (target->whole)
        for (int y = 0; y < height; ++y)
            std::memset(target->pixels + y * target->pitch, 0, size_t(width) * 4);
    written_.clear();
    // The rows come from the target's own staleRows, not from changedRows_: a frame skipped for
    // want of a free buffer is already in shown_, so its rows would not be flagged again.
    scaler_.scale(frame.pixels(), frame.pitch(), target->whole ? nullptr : target->staleRows, target->pixels,
                  target->pitch, written_);
    const Rect& picture = scaler_.place().picture;
    const Result<> sent = wayland_.send(written_, picture.left, picture.width());
    return sent || frameFailed(Failure{sent.reason()});
}

bool SdlPresenter::showWithRenderer(const Surface& frame, bool newFrame) {
    if (!newFrame && !redrawNeeded_) return true;
    redrawNeeded_ = false;
    // An unchanged frame is drawn again from the texture, which still holds it.
    if (newFrame && SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels(), frame.pitch()) != 0)
        return frameFailed(sdlFailure("SDL_UpdateTexture"));
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    // The whole output is cleared and drawn each time, as a back buffer's content is undefined
    // after a present. This also paints the bars.
    if (SDL_RenderClear(renderer_.get()) != 0) return frameFailed(sdlFailure("SDL_RenderClear"));
    const SDL_Rect picture{mapping_.left, mapping_.top, mapping_.width, mapping_.height};
    if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &picture) != 0)
        return frameFailed(sdlFailure("SDL_RenderCopy"));
    SDL_RenderPresent(renderer_.get());
    return true;
}

Result<ShownPicture> SdlPresenter::readBack() {
    if (window_ == nullptr) return Failure{"no window"};
    // The next show draws again even if its frame is the same.
    redrawNeeded_ = true;
    ShownPicture shown;
    if (wayland_.isOpen()) {
        const uint32_t* pixels = wayland_.shownPixels();
        if (pixels == nullptr) return Failure{"nothing shown yet"};
        shown.width = wayland_.width();
        shown.height = wayland_.height();
        shown.pixels.assign(pixels, pixels + size_t(shown.width) * size_t(shown.height));
        // The top byte is forced to 0xFF so that the result is opaque whatever the buffer holds
        // there: 0x00102030 becomes 0xFF102030.
        for (uint32_t& p : shown.pixels) p |= 0xff000000u;
        return shown;
    }
    if (renderer_ != nullptr) {
        if (SDL_GetRendererOutputSize(renderer_.get(), &shown.width, &shown.height) != 0)
            return sdlFailure("SDL_GetRendererOutputSize");
        shown.pixels.assign(size_t(shown.width) * size_t(shown.height), 0);
        const SDL_Rect all{0, 0, shown.width, shown.height};
        if (SDL_RenderReadPixels(renderer_.get(), &all, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(),
                                 shown.width * 4) != 0)
            return sdlFailure("SDL_RenderReadPixels");
        return shown;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return sdlFailure("SDL_GetWindowSurface");
    shown.width = surface->w;
    shown.height = surface->h;
    shown.pixels.assign(size_t(shown.width) * size_t(shown.height), 0);
    if (SDL_ConvertPixels(shown.width, shown.height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.width * 4) != 0)
        return sdlFailure("SDL_ConvertPixels");
    return shown;
}

// Can be called at any time and more than once: open and the destructor both do so. The watch and
// the mapping go first, while window_ still names the window they were registered with.
void SdlPresenter::close() {
    if (window_ != nullptr) {
        SDL_DelEventWatch(watchWindow, this);
        setPictureMapping(window_, nullptr);
    }
    wayland_.close();
    texture_.reset(); // before its renderer
    renderer_.reset();
    surface_ = nullptr;
    window_ = nullptr;
    // A width of zero makes show refuse until setMode has run again after the next open.
    width_ = height_ = bitsPerPixel_ = 0;
    outputWidth_ = outputHeight_ = -1;
    shown_.clear();
}

} // namespace kax
