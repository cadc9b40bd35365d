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

PictureMapping* mappingOf(SDL_Window* window) {
    auto* m =
        window != nullptr ? static_cast<PictureMapping*>(SDL_GetWindowData(window, MappingName)) : nullptr;
    return m != nullptr && m->width > 0 && m->height > 0 && m->frameWidth != 0 && m->frameHeight != 0
               ? m
               : nullptr;
}

} // namespace

void setPictureMapping(SDL_Window* window, PictureMapping* mapping) {
    if (window != nullptr) SDL_SetWindowData(window, MappingName, mapping);
}

void windowToFrame(SDL_Window* window, int32_t& x, int32_t& y) {
    const PictureMapping* m = mappingOf(window);
    if (m == nullptr) return;
    if (m->windowWidth > 0 && m->windowHeight > 0) {
        x = int32_t(int64_t(x) * m->outputWidth / m->windowWidth);
        y = int32_t(int64_t(y) * m->outputHeight / m->windowHeight);
    }
    // Left of the picture the division would round towards it; the clamp puts such points at 0.
    x = x < m->left ? 0 : toFrame(x, m->left, m->width, m->frameWidth);
    y = y < m->top ? 0 : toFrame(y, m->top, m->height, m->frameHeight);
}

void holdPointer(SDL_Window* window) {
    PictureMapping* m = mappingOf(window);
    if (m == nullptr) return;
    m->pointerHeld = false;
    m->pointerPut = false;
    m->restoreUnseen = false;
    // SDL has taken in every event before the one that asks for the switch, the pointer's too.
    if (SDL_GetMouseFocus() != window) return; // not over the window
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    m->restoreUnseen = true;
    m->restoreX = x;
    m->restoreY = y;
    m->heldX = x;
    m->heldY = y;
    windowToFrame(window, m->heldX, m->heldY);
    m->pointerHeld = true;
}

void putBackPointer(SDL_Window* window, bool onlyAgain) {
    PictureMapping* m = mappingOf(window);
    if (m == nullptr || !m->pointerHeld || (onlyAgain && !m->pointerPut)) return;
    int nowX = 0, nowY = 0;
    SDL_GetMouseState(&nowX, &nowY);
    if (m->pointerPut && (nowX != m->putX || nowY != m->putY)) { // the player moved it since
        m->pointerHeld = false;
        return;
    }
    // The middle of the frame pixel, in output pixels, then in window units.
    int64_t x = m->left + (2 * int64_t(m->heldX) + 1) * m->width / (2 * int64_t(m->frameWidth));
    int64_t y = m->top + (2 * int64_t(m->heldY) + 1) * m->height / (2 * int64_t(m->frameHeight));
    if (m->outputWidth > 0 && m->outputHeight > 0) {
        x = x * m->windowWidth / m->outputWidth;
        y = y * m->windowHeight / m->outputHeight;
    }
    m->putX = int32_t(x);
    m->putY = int32_t(y);
    m->pointerPut = true;
    m->putUnseen = true;
    SDL_WarpMouseInWindow(window, m->putX, m->putY);
}

bool isPutBackMotion(SDL_Window* window, int32_t x, int32_t y) {
    PictureMapping* m = mappingOf(window);
    if (m == nullptr) return false;
    if (m->restoreUnseen && x == m->restoreX && y == m->restoreY) {
        m->restoreUnseen = false;
        return true;
    }
    if (!m->putUnseen) return false;
    m->putUnseen = false; // the next motion answers the put: there, or the player's elsewhere
    return x == m->putX && y == m->putY;
}

} // namespace kax
