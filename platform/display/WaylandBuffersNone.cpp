// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A build without Wayland (the browser's): there is never a Wayland surface to take, so the
// presenter always goes SDL's own way.
#include "platform/display/WaylandBuffers.h"

namespace kax {

Result<> WaylandBuffers::open(wl_display*, wl_surface*) {
    return Failure{"this build has no Wayland"};
}

void WaylandBuffers::close() {}

void WaylandBuffers::setSize(int, int, uint32_t) {}

void WaylandBuffers::invalidate() {}

Result<const WaylandBuffers::Target*> WaylandBuffers::next(const uint8_t*, bool) {
    return Failure{"this build has no Wayland"};
}

Result<> WaylandBuffers::send(const std::vector<RowSpan>&, int32_t, int32_t) {
    return Failure{"this build has no Wayland"};
}

const uint32_t* WaylandBuffers::shownPixels() const {
    return nullptr;
}

} // namespace kax
