// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a Wayland window in shared memory: two buffers (a third when the compositor
// holds both), each a memfd of 32-bit pixels the frame scaler writes into, handed to the window's
// own surface with the rows that changed as damage. The compositor's frame callback paces the
// frames: the next one waits until the compositor asked for it, unless pacing is off (a timedemo),
// where a frame that finds no buffer free is left out and its rows drawn with the next.
//
// Everything of ours runs on an event queue of its own, so SDL's event pump and ours never
// dispatch each other's events. No SDL here: the presenter hands in the display and the surface.

#include "platform/display/FrameScaler.h"
#include "platform/system/Result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace kax {

class WaylandBuffers {
public:
    // A buffer to draw one frame into.
    struct Target {
        uint8_t* pixels = nullptr;
        ptrdiff_t pitch = 0;
        bool whole = false;                 // nothing of it is drawn yet: bars and every row
        const uint8_t* staleRows = nullptr; // per frame row: changed since this buffer was drawn
    };

    WaylandBuffers() = default;
    ~WaylandBuffers() { close(); }
    WaylandBuffers(const WaylandBuffers&) = delete;
    WaylandBuffers& operator=(const WaylandBuffers&) = delete;

    // Takes the surface for frames; fails when the compositor offers no shared memory.
    Result<> open(wl_display* display, wl_surface* surface);
    void close();
    bool isOpen() const { return shm_ != nullptr; }

    // Buffers of width x height pixels for frames of frameRows rows; a new size drops the old buffers.
    void setSize(int width, int height, uint32_t frameRows);
    // Every buffer is drawn whole next time (the window was uncovered or the picture moved).
    void invalidate();
    // Notes the frame rows that changed since the last frame and gives the buffer to draw the frame
    // into, having waited for the compositor's frame callback when pacing is on; null when no
    // buffer is free (pacing off). Fails when the connection or the memory for a buffer failed.
    Result<const Target*> next(const uint8_t* changedRows, bool paced);
    // Hands the buffer that next gave to the compositor with these buffer rows, from left over
    // width pixels, as damage.
    Result<> send(const std::vector<RowSpan>& rows, int32_t left, int32_t width);

    // The picture last sent, as 0xAARRGGBB rows of width() pixels; null before the first.
    const uint32_t* shownPixels() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint8_t* pixels = nullptr;
        size_t bytes = 0;
        bool busy = false; // the compositor has it
        bool whole = true;
        std::vector<uint8_t> stale;
    };
    static constexpr size_t MaxBuffers = 3;

    // A new buffer; null when there are as many as there may be.
    Result<Buffer*> addBuffer();
    void dropBuffers();
    // A buffer the compositor does not hold, a new one while there may be more; null when none.
    Result<Buffer*> freeBuffer();
    // Dispatches our events that arrived, waiting up to timeoutMs for more.
    Result<> dispatch(int timeoutMs);
    static void onGlobal(void* self, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onRelease(void* buffer, wl_buffer*);
    static void onFrameDone(void* self, wl_callback* callback, uint32_t time);

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_display* displayOnQueue_ = nullptr; // wrappers whose requests create objects on queue_
    wl_surface* surfaceOnQueue_ = nullptr;
    wl_surface* surface_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_callback* frameCallback_ = nullptr; // the compositor has not asked for the next frame yet
    std::vector<Buffer> buffers_;
    Buffer* drawing_ = nullptr;
    const Buffer* shown_ = nullptr;
    Target target_;
    int width_ = 0;
    int height_ = 0;
    uint32_t frameRows_ = 0;
};

} // namespace kax
