// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Window.h"

#include "platform/system/Paths.h"
#include "platform/system/Text.h"
#include "platform/window/PictureMapping.h"
#include "platform/window/SignalsInWaits.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace kax {
namespace {

// The window systems asked for, in order, when the player names none in SDL_VIDEODRIVER: the one
// the desktop runs first. SDL's own order would take X11 (through XWayland) on a Wayland desktop,
// and without any display its "offscreen" driver, a window nobody sees.
std::vector<const char*> windowSystems() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') return {"wayland", "x11"};
    return {"x11", "wayland"};
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool playerNamedVideoDriver() {
    return isSet("SDL_VIDEODRIVER");
}

// Why no Wayland compositor can be reached, without asking: libwayland looks for the compositor's
// socket in XDG_RUNTIME_DIR (unless WAYLAND_DISPLAY is a path or WAYLAND_SOCKET a connection), and
// without that folder it says so on standard error, a line before the game's own. Empty: it may be.
std::string waylandUnreachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (isSet("WAYLAND_SOCKET") || (display != nullptr && display[0] == '/') || isSet("XDG_RUNTIME_DIR"))
        return {};
    return "wayland not available: XDG_RUNTIME_DIR is not set";
}

// SDL's Wayland driver loads the GL stack for every window not marked for Vulkan; the game's own
// presenter needs none. Marked so, the window wants a Vulkan library for SDL's one question, which
// the game's stand-in module answers (kax-wayland-surface.so). Without it: a window as SDL makes it.
SDL_Window* createWindow(const char* title, Uint32 flags) {
    const std::string module = helperPathFor(gameExecutablePath(), WaylandSurfaceModuleName);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0 && access(module.c_str(), R_OK) == 0 &&
        std::getenv("SDL_VULKAN_LIBRARY") == nullptr) {
        setenv("SDL_VULKAN_LIBRARY", module.c_str(), 1); // read once, while the window is made
        SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                              flags | SDL_WINDOW_VULKAN);
        unsetenv("SDL_VULKAN_LIBRARY");
        if (window != nullptr) return window;
    }
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
}

bool onX11(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

// Gives the window this size with its frame's top left corner (the window's own where it has no frame)
// at (x, y) of the root window, as a window manager places a new window; false off X11. SDL places a
// window at the point asked for less the frame the window manager last said it draws, and a frame
// just added or taken away is heard of only later: openbox would put a window that lost its frame at
// (-1, -20) when asked for (0, 0), and one that gets its frame back a frame's width off its place.
bool placeOnX11(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    if (!onX11(window, info)) return false;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, unsigned(width), unsigned(height));
    XSync(info.info.x11.display, False);
    return true;
}

// Leaving full screen, SDL waits up to a tenth of a second for an X window manager's answer while
// the window is mapped; taken off the screen first, the window goes at once.
void unmapFromX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!onX11(window, info)) return;
    XUnmapWindow(info.info.x11.display, info.info.x11.window);
    XSync(info.info.x11.display, False);
}

// How many real pixels the X desktop gives a pixel of a program that knows no scale: GDK_SCALE as
// the toolkits read it, else the resource Xft.dpi over 96, rounded; 1 when neither is set. SDL 2.26
// reads neither, and its X11 windows and pointer positions are in real pixels.
int desktopScaleOnX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!onX11(window, info)) return 1;
    if (const char* gdk = std::getenv("GDK_SCALE"); gdk != nullptr && std::atoi(gdk) >= 1)
        return std::min(std::atoi(gdk), 8);
    const char* dpi = XGetDefault(info.info.x11.display, "Xft", "dpi");
    const double scale = dpi != nullptr ? std::atof(dpi) / 96.0 : 1.0;
    return std::clamp(int(scale + 0.5), 1, 8);
}

// Whether the window manager puts a window into full screen when asked: on X11 only one that
// names the state among those it supports. SDL asks any other too and waits a tenth of a second
// for an answer that never comes, each time; such a window is made to cover the screen instead.
bool windowManagerDoesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!onX11(window, info)) return true;
    Display* display = info.info.x11.display;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &left, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        found = std::find(atoms, atoms + count, fullScreen) != atoms + count;
    }
    if (data != nullptr) XFree(data);
    return found;
}

} // namespace

Result<> Window::openVideo() {
    if (videoOpen_) return {};
    // The class the desktop matches to the launcher's StartupWMClass (X11) and the desktop entry's
    // name (the Wayland app id); a value set in the environment wins.
    setenv("SDL_VIDEO_X11_WMCLASS", KAX_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", KAX_APP_ID, 0);
    if (playerNamedVideoDriver()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Failure{std::string("SDL_InitSubSystem(VIDEO) failed: ") + SDL_GetError()};
        videoOpen_ = true;
        return {};
    }
    std::string reasons;
    for (const char* system : windowSystems()) {
        const std::string reason = std::strcmp(system, "wayland") == 0 ? waylandUnreachable() : std::string();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, system);
        if (reason.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoOpen_ = true;
            return {};
        }
        reasons += (reasons.empty() ? "" : "; ") + (reason.empty() ? SDL_GetError() : reason);
    }
    return Failure{"no display: no window system can be opened (" + reasons + ")"};
}

void Window::closeVideo() {
    if (!videoOpen_) return;
    releaseSignalsInWaits();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
}

Result<> Window::create(const std::string& titleCp1252, bool fullScreen) {
    if (window_ != nullptr) destroy();
    if (Result<> video = openVideo(); !video) return video;
    catchSignalsInWaits();
    const WindowSystemWait wait; // until the window manager has shown the window
    // Made hidden, so that the way to full screen is chosen before the window manager sees it.
    window_ = createWindow(cp1252ToUtf8(titleCp1252).c_str(),
                           SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        Failure failure{std::string("SDL_CreateWindow failed: ") + SDL_GetError()};
        closeVideo();
        return failure;
    }
    id_ = SDL_GetWindowID(window_);
    if (fullScreen)
        enterFullScreen();
    else if (const int scale = desktopScaleOnX11(window_); scale > 1)
        SDL_SetWindowSize(window_, 640 * scale, 480 * scale); // the picture at the desktop's density
    SDL_ShowWindow(window_);
    SDL_ShowCursor(SDL_DISABLE); // the game draws its own pointer
    return {};
}

void Window::destroy() {
    if (window_ != nullptr) {
        unmapFromX11(window_);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        id_ = 0;
    }
    closeVideo();
}

bool Window::enterFullScreen() {
    // Asked at each switch: a window manager may have started (or another taken over) since.
    SDL_Rect desktop;
    coverInstead_ = !windowManagerDoesFullScreen(window_) &&
                    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &desktop) == 0;
    if (coverInstead_) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        placeOnX11(window_, desktop.x, desktop.y, desktop.w, desktop.h);
        SDL_SetWindowSize(window_, desktop.w, desktop.h); // SDL's own count of the size
    } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_Log("SDL_SetWindowFullscreen failed: %s", SDL_GetError());
        return false;
    }
    fullScreen_ = true;
    return true;
}

bool Window::leaveFullScreen() {
    if (coverInstead_) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else if (SDL_SetWindowFullscreen(window_, 0) != 0) {
        SDL_Log("SDL_SetWindowFullscreen failed: %s", SDL_GetError());
        return false;
    }
    fullScreen_ = false;
    int factor = 1;
    SDL_Rect usable, bounds;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
        while (640 * (factor + 1) < usable.w && 480 * (factor + 1) < usable.h) ++factor;
    const int width = 640 * factor, height = 480 * factor;
    // In the middle of the desktop, where the window opened.
    if (SDL_GetDisplayBounds(display, &bounds) != 0 ||
        !placeOnX11(window_, bounds.x + (bounds.w - width) / 2, bounds.y + (bounds.h - height) / 2, width,
                    height))
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_SetWindowSize(window_, width, height); // SDL's own count of the size
    return true;
}

bool Window::fullScreen() const {
    return fullScreen_;
}

bool Window::setFullScreen(bool fullScreen) {
    if (window_ == nullptr) return false;
    if (fullScreen == fullScreen_) return true;
    const WindowSystemWait wait;
    holdPointer(window_);
    return fullScreen ? enterFullScreen() : leaveFullScreen();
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
    const WindowSystemWait wait;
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
