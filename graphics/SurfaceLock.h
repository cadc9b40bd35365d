// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scoped write lock of a whole surface: pixels is null when the lock failed; the destructor
// unlocks what was locked.

#include "platform/display/Surface.h"

#include <cstdint>

namespace kax {

class SurfaceLock {
public:
    explicit SurfaceLock(Surface& surface) : surface_(surface) {
        if (!surface.lock(pixels, pitch)) pixels = nullptr;
    }
    ~SurfaceLock() {
        if (pixels != nullptr) surface_.unlock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    uint8_t* pixels = nullptr;
    int32_t pitch = 0;

private:
    Surface& surface_;
};

} // namespace kax
