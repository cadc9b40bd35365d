#include "platform/Window.h"

#include "platform/Text.h"

#include <SDL.h>

namespace kax {

bool Window::create(const std::string& titleCp1252, bool fullScreen) {
    destroy();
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

void Window::minimise() {
    if (window_ != nullptr) SDL_MinimizeWindow(window_);
}

} // namespace kax
