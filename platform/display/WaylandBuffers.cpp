// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/WaylandBuffers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace kax {
namespace {

// How long a paced frame waits for the compositor's call at most: a window that is not shown
// gets none, and its frames then go at this rate.
constexpr int FrameCallbackWaitMs = 50;

const Failure ConnectionFailed{"the Wayland connection failed"};

} // namespace

void WaylandBuffers::onGlobal(void* context, wl_registry* registry, uint32_t name, const char* interface,
                              uint32_t) {
    // The listener's context is the object given when the listener was added; open passes this, so
    // the static callback finds its instance.
    auto* self = static_cast<WaylandBuffers*>(context);
    // Only the first wl_shm announced is bound. The registry's events arrive during the roundtrip
    // in open, which then takes a null shm_ as failure.
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && self->shm_ == nullptr)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

// The compositor has finished reading the buffer, so freeBuffer may hand it out again. Runs only
// while dispatch works through the queue.
void WaylandBuffers::onRelease(void* buffer, wl_buffer*) {
    static_cast<Buffer*>(buffer)->busy = false;
}

void WaylandBuffers::onFrameDone(void* context, wl_callback* callback, uint32_t) {
    auto* self = static_cast<WaylandBuffers*>(context);
    wl_callback_destroy(callback);
    // Null tells next that the compositor is ready for another frame.
    if (self->frameCallback_ == callback) self->frameCallback_ = nullptr;
}

Result<> WaylandBuffers::open(wl_display* display, wl_surface* surface) {
    close();
    static const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};
    display_ = display;
    surface_ = surface;
    // A queue of its own lets this class wait for its events without running the handlers of other
    // users of the connection.
    queue_ = wl_display_create_queue(display);
    displayOnQueue_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    surfaceOnQueue_ = static_cast<wl_surface*>(wl_proxy_create_wrapper(surface));
    if (queue_ == nullptr || displayOnQueue_ == nullptr || surfaceOnQueue_ == nullptr) {
        close();
        return Failure{"no Wayland event queue"};
    }
    // Objects made through a wrapper start out on its queue, so none of their events can land on
    // the default queue first. The caller's display and surface keep the queue they had.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue_), queue_);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surfaceOnQueue_), queue_);
    registry_ = wl_display_get_registry(displayOnQueue_);
    wl_registry_add_listener(registry_, &registryListener, this);
    if (wl_display_roundtrip_queue(display, queue_) < 0 || shm_ == nullptr) {
        close();
        return Failure{"the compositor offers no shared memory (wl_shm)"};
    }
    buffers_.reserve(MaxBuffers); // the listeners hold pointers to them
    return {};
}

// Also cleans up after an open that stopped halfway, hence the null checks. What lives on the
// queue goes before the queue itself; the display and surface are the caller's and are only
// forgotten.
void WaylandBuffers::close() {
    dropBuffers();
    if (frameCallback_ != nullptr) wl_callback_destroy(frameCallback_);
    frameCallback_ = nullptr;
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (surfaceOnQueue_ != nullptr) wl_proxy_wrapper_destroy(surfaceOnQueue_);
    if (displayOnQueue_ != nullptr) wl_proxy_wrapper_destroy(displayOnQueue_);
    if (queue_ != nullptr) wl_event_queue_destroy(queue_);
    shm_ = nullptr;
    registry_ = nullptr;
    surfaceOnQueue_ = nullptr;
    displayOnQueue_ = nullptr;
    queue_ = nullptr;
    surface_ = nullptr;
    display_ = nullptr;
    // With no size, addBuffer makes nothing until setSize is called again.
    width_ = height_ = 0;
}

// Destroying the wl_buffer first ensures that no release event reaches a Buffer that is gone.
void WaylandBuffers::dropBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
        if (b.pixels != nullptr) munmap(b.pixels, b.bytes);
    }
    buffers_.clear();
    drawing_ = nullptr;
    shown_ = nullptr;
}

// Buffers of the new size are made one at a time as next needs them. Until one is sent,
// shownPixels returns null.
void WaylandBuffers::setSize(int width, int height, uint32_t frameRows) {
    if (width == width_ && height == height_ && frameRows == frameRows_) return;
    dropBuffers();
    width_ = width;
    height_ = height;
    frameRows_ = frameRows;
}

// The mark stays on each buffer until that buffer is sent, so one that is busy now is still
// redrawn whole when its turn comes.
void WaylandBuffers::invalidate() {
    for (Buffer& b : buffers_) b.whole = true;
}

Result<WaylandBuffers::Buffer*> WaylandBuffers::addBuffer() {
    // Null without a failure means that no buffer can be had now. The limit also keeps buffers_
    // within its reserved room.
    if (buffers_.size() >= MaxBuffers || width_ <= 0 || height_ <= 0) return nullptr;
    // Four bytes per pixel: 640 x 480 gives a pitch of 2560 and 1228800 bytes.
    const int32_t pitch = width_ * 4;
    const size_t bytes = size_t(pitch) * size_t(height_);
    const int fd = memfd_create("kax-frame", MFD_CLOEXEC);
    if (fd < 0) return Failure{std::string("memfd_create failed: ") + std::strerror(errno)};
    void* pixels = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        ::close(fd);
        return Failure{std::string("shared memory for a frame failed: ") + std::strerror(errno)};
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int32_t(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, pitch, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool); // the buffer keeps the memory
    ::close(fd);
    static const wl_buffer_listener bufferListener = {onRelease};
    Buffer& b = buffers_.emplace_back();
    b.buffer = buffer;
    b.pixels = static_cast<uint8_t*>(pixels);
    b.bytes = bytes;
    // New memory holds no frame yet, so every frame row counts as out of date.
    b.stale.assign(frameRows_, 1);
    wl_buffer_add_listener(buffer, &bufferListener, &b);
    return &b;
}

Result<WaylandBuffers::Buffer*> WaylandBuffers::freeBuffer() {
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    return addBuffer();
}

Result<> WaylandBuffers::dispatch(int timeoutMs) {
    // Reading can be prepared only while the queue is empty, so events already waiting are handled
    // first.
    while (wl_display_prepare_read_queue(display_, queue_) != 0)
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return ConnectionFailed;
    // Requests must leave before the wait, or the compositor might never send the answer waited
    // for.
    wl_display_flush(display_);
    pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&connection, 1, timeoutMs) > 0) {
        if (wl_display_read_events(display_) < 0) return ConnectionFailed;
    } else {
        // A prepared read must be either carried out or cancelled, as other readers of the
        // connection wait for it. A timeout is no failure.
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return ConnectionFailed;
    return {};
}

// Null without a failure means every buffer is still busy and this frame has to be skipped.
Result<const WaylandBuffers::Target*> WaylandBuffers::next(const uint8_t* changedRows, bool paced) {
    if (Result<> dispatched = dispatch(0); !dispatched) return Failure{dispatched.reason()};
    // Each buffer collects the rows changed since it was last sent. If row 7 changes while another
    // buffer is drawn, this one still has row 7 marked when it is reused. A skipped frame loses no
    // marks either.
    for (Buffer& b : buffers_)
        for (uint32_t y = 0; y < frameRows_; ++y) b.stale[y] |= changedRows[y];
    if (paced) {
        // At most ten turns of 5 ms; a turn ends early when an event arrives.
        for (int waited = 0; frameCallback_ != nullptr && waited < FrameCallbackWaitMs; waited += 5)
            if (Result<> dispatched = dispatch(5); !dispatched) return Failure{dispatched.reason()};
    }
    Result<Buffer*> free = freeBuffer();
    for (int waited = 0; free && *free == nullptr && paced && waited < FrameCallbackWaitMs; waited += 5) {
        if (Result<> dispatched = dispatch(5); !dispatched) return Failure{dispatched.reason()};
        free = freeBuffer();
    }
    if (!free) return Failure{free.reason()};
    Buffer* b = *free;
    drawing_ = b;
    if (b == nullptr) return nullptr;
    target_.pixels = b->pixels;
    target_.pitch = width_ * 4;
    target_.whole = b->whole;
    target_.staleRows = b->stale.data();
    return &target_;
}

Result<> WaylandBuffers::send(const std::vector<RowSpan>& rows, int32_t left, int32_t width) {
    Buffer* b = drawing_;
    if (b == nullptr) return Failure{"no buffer drawn"};
    // Each send needs its own next; a second one fails above.
    drawing_ = nullptr;
    wl_surface_attach(surfaceOnQueue_, b->buffer, 0, 0);
    const bool byBuffer =
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    if (b->whole || !byBuffer) {
        // Surface coordinates differ from the buffer's at a scale; the whole is right at any.
        if (byBuffer)
            wl_surface_damage_buffer(surfaceOnQueue_, 0, 0, width_, height_);
        else
            wl_surface_damage(surfaceOnQueue_, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        // Spans are buffer rows, end excluded: first 10 and end 14 damage 4 rows.
        for (const RowSpan& r : rows)
            wl_surface_damage_buffer(surfaceOnQueue_, left, r.first, width, r.end - r.first);
    }
    static const wl_callback_listener frameListener = {onFrameDone};
    // An unpaced frame or one that waited too long may leave the last callback pending; only the
    // newest is kept.
    if (frameCallback_ != nullptr) wl_callback_destroy(frameCallback_);
    // The request belongs to the next commit, so it must come before it.
    frameCallback_ = wl_surface_frame(surfaceOnQueue_);
    wl_callback_add_listener(frameCallback_, &frameListener, this);
    wl_surface_commit(surfaceOnQueue_);
    // From the commit on the compositor may read the memory, so it must not be drawn into until
    // onRelease.
    b->busy = true;
    b->whole = false;
    std::fill(b->stale.begin(), b->stale.end(), 0);
    shown_ = b;
    // EAGAIN means the socket is full; the requests stay queued and go out with a later flush.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) return ConnectionFailed;
    return {};
}

const uint32_t* WaylandBuffers::shownPixels() const {
    return shown_ != nullptr ? reinterpret_cast<const uint32_t*>(shown_->pixels) : nullptr;
}

} // namespace kax
