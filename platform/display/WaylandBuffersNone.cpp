// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A build without Wayland (the browser's): there is never a Wayland surface to take, so the
// presenter always goes SDL's own way.
#include "platform/display/WaylandBuffers.h"

namespace kax {

bool WaylandBuffers::open(wl_display*, wl_surface*) {
    error_ = "this build has no Wayland";
    return false;
}

void WaylandBuffers::close() {}

void WaylandBuffers::setSize(int, int, uint32_t) {}

void WaylandBuffers::invalidate() {}

const WaylandBuffers::Target* WaylandBuffers::next(const uint8_t*, bool) {
    return nullptr;
}

bool WaylandBuffers::send(const std::vector<RowSpan>&, int32_t, int32_t) {
    return false;
}

const uint32_t* WaylandBuffers::shownPixels() const {
    return nullptr;
}

} // namespace kax
