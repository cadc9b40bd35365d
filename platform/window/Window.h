// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game window on SDL2: full screen at the desktop mode with a 640 x 480 logical size, or a
// plain window. Only platform/ sees SDL; the rest of the program holds this owner.

#include "platform/system/Result.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace kax {

class Window {
public:
    Window() = default;
    ~Window() { destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates and shows the window; the title is code page 1252 text. Fails, in SDL's words, when no
    // window system can be opened (SDL_VIDEODRIVER names the one to use; else Wayland where
    // WAYLAND_DISPLAY is set, then X11) or the window cannot be created.
    Result<> create(const std::string& titleCp1252, bool fullScreen);
    // Starts SDL's video on the window system the player named, else on the desktop's own: the
    // window system's connection and input method, most of the time a window takes. Create does it
    // when it was not done before; destroy ends it. Fails as create does.
    Result<> openVideo();
    void destroy();

    bool isWindow() const { return window_ != nullptr; }
    bool fullScreen() const;
    SDL_Window* handle() const { return window_; }
    uint32_t id() const { return id_; }

    // Switches between full screen (at the desktop's size) and a window, keeping the window and
    // what is drawn into it. A window gets the largest whole multiple of 640 x 480 that leaves room
    // on the desktop. Under a window manager without a full-screen state (asked at each switch) a
    // window without a frame covers the desktop instead. False when the window system refused.
    bool setFullScreen(bool fullScreen);

    // The refresh rate of the display the window is on, in Hz; 0 when unknown.
    uint32_t refreshRate() const;

    // Asks the window system to minimise the window (the focus then goes elsewhere).
    void minimise();
    // Takes the window off the screen; on X11 it is unmapped when this returns.
    void hide();
    // The window's icon: size x size pixels of red, green, blue and alpha bytes.
    void setIcon(const std::vector<uint8_t>& rgba, int size);

private:
    void closeVideo();
    bool enterFullScreen();
    bool leaveFullScreen();

    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    bool fullScreen_ = false;
    bool videoOpen_ = false;
    bool coverInstead_ = false; // the window manager knows no full screen: the window covers the desktop
};

} // namespace kax
