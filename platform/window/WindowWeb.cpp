// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game window in the browser: the page's canvas, at the game's size. Full screen is the
// browser's, which covers the screen and gives the canvas its size back when it ends; the browser
// also ends it by itself (its Escape key), and SDL follows it in the window's flags.
#include "platform/system/Text.h"
#include "platform/window/Window.h"

#include <SDL.h>

namespace kax {

Result<> Window::openVideo() {
    if (videoOpen_) return {};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Failure{std::string("SDL_InitSubSystem(VIDEO) failed: ") + SDL_GetError()};
    videoOpen_ = true;
    return {};
}

void Window::closeVideo() {
    if (!videoOpen_) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
}

Result<> Window::create(const std::string& titleCp1252, bool fullScreen) {
    if (window_ != nullptr) destroy();
    if (Result<> video = openVideo(); !video) return video;
    // Not resizable: SDL would stretch a resizable canvas over the whole page.
    window_ = SDL_CreateWindow(cp1252ToUtf8(titleCp1252).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        Failure failure{std::string("SDL_CreateWindow failed: ") + SDL_GetError()};
        closeVideo();
        return failure;
    }
    id_ = SDL_GetWindowID(window_);
    if (fullScreen) setFullScreen(true); // the browser grants it at the player's next click or key
    SDL_ShowCursor(SDL_DISABLE);         // the game draws its own pointer
    return {};
}

void Window::destroy() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        id_ = 0;
    }
    closeVideo();
}

bool Window::fullScreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::setFullScreen(bool fullScreen) {
    if (window_ == nullptr) return false;
    if (fullScreen == this->fullScreen()) return true;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullScreen_ = fullScreen;
    return true;
}

uint32_t Window::refreshRate() const {
    return 0; // the browser's animation frame keeps to the display, whatever its rate
}

void Window::minimise() {} // a page cannot minimise its browser

void Window::hide() {}

void Window::setIcon(const std::vector<uint8_t>&, int) {} // the page's icon is the browser's business

} // namespace kax
