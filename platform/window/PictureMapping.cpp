// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/PictureMapping.h"

#include <SDL.h>
#include <algorithm>

namespace kax {
namespace {

constexpr const char* MappingName = "kax.picture";

int32_t toFrame(int32_t at, int32_t start, int32_t size, uint32_t frameSize) {
    const int64_t pixel = (int64_t(at) - start) * int64_t(frameSize) / size;
    return int32_t(std::clamp<int64_t>(pixel, 0, int64_t(frameSize) - 1));
}

} // namespace

void setPictureMapping(SDL_Window* window, const PictureMapping* mapping) {
    if (window != nullptr) SDL_SetWindowData(window, MappingName, const_cast<PictureMapping*>(mapping));
}

void windowToFrame(SDL_Window* window, int32_t& x, int32_t& y) {
    const auto* m = window != nullptr
                        ? static_cast<const PictureMapping*>(SDL_GetWindowData(window, MappingName))
                        : nullptr;
    if (m == nullptr || m->width <= 0 || m->height <= 0 || m->frameWidth == 0 || m->frameHeight == 0) return;
    if (m->windowWidth > 0 && m->windowHeight > 0) {
        x = int32_t(int64_t(x) * m->outputWidth / m->windowWidth);
        y = int32_t(int64_t(y) * m->outputHeight / m->windowHeight);
    }
    // Left of the picture the division would round towards it; the clamp puts such points at 0.
    x = x < m->left ? 0 : toFrame(x, m->left, m->width, m->frameWidth);
    y = y < m->top ? 0 : toFrame(y, m->top, m->height, m->frameHeight);
}

} // namespace kax
