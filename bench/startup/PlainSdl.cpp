// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the game's start and end: a program that links SDL and does the least.
//   plain-sdl                    prints SDL's version (against `kax --version`)
//   plain-sdl --frame [--window] opens a 640 x 480 window (full screen at the desktop's size without
//                                --window), shows one black frame through the window surface and
//                                waits for the quit event (SIGTERM) to close it again

#include <SDL.h>
#include <cstdio>
#include <cstring>

namespace {

int showOneFrame(bool windowed) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // a surface of its own, no GL stack
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("plain-sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                          480, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window == nullptr) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return 1;
    SDL_FillRect(surface, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--frame") == 0)
        return showOneFrame(argc > 2 && std::strcmp(argv[2], "--window") == 0);
    SDL_version version;
    SDL_GetVersion(&version);
    std::printf("SDL %d.%d.%d\n", version.major, version.minor, version.patch);
    return 0;
}
