// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Window.h"

#include "platform/system/Text.h"

#include <SDL.h>
#include <cstdlib>

namespace kax {

bool Window::create(const std::string& titleCp1252, bool fullScreen) {
    destroy();
    // The class the desktop matches to the launcher's StartupWMClass (X11) and the desktop entry's
    // name (the Wayland app id); a value set in the environment wins.
    setenv("SDL_VIDEO_X11_WMCLASS", KAX_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", KAX_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lastError_ = std::string("SDL_InitSubSystem(VIDEO) failed: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    int width = 640, height = 480;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: a window that grows to full screen after its
        // renderer exists keeps drawing into the first size's frame on some X11 drivers.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    window_ = SDL_CreateWindow(cp1252ToUtf8(titleCp1252).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        lastError_ = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    fullScreen_ = fullScreen;
    lastError_.clear();
    id_ = SDL_GetWindowID(window_);
    SDL_ShowCursor(SDL_DISABLE); // the game draws its own pointer
    return true;
}

void Window::destroy() {
    if (window_ == nullptr) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    id_ = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::setFullScreen(bool fullScreen) {
    if (window_ == nullptr) return false;
    if (fullScreen == fullScreen_) return true;
    // Window managers without a full-screen state leave the window at its size; grown to the
    // desktop first, it covers the screen either way.
    SDL_DisplayMode desktop;
    if (fullScreen && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        SDL_Log("SDL_SetWindowFullscreen failed: %s", SDL_GetError());
        return false;
    }
    fullScreen_ = fullScreen;
    if (!fullScreen) {
        int factor = 1;
        SDL_Rect usable;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0)
            while (640 * (factor + 1) < usable.w && 480 * (factor + 1) < usable.h) ++factor;
        SDL_SetWindowSize(window_, 640 * factor, 480 * factor);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

uint32_t Window::refreshRate() const {
    if (window_ == nullptr) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? uint32_t(mode.refresh_rate) : 0;
}

void Window::minimise() {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
}

void Window::hide() {
    if (window_ != nullptr) SDL_HideWindow(window_);
}

void Window::setIcon(const std::vector<uint8_t>& rgba, int size) {
    if (window_ == nullptr || size <= 0 || rgba.size() < size_t(size) * size * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32,
                                                           size * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon); // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

} // namespace kax
