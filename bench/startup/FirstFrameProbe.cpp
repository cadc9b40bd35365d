// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the game (LD_PRELOAD) by startup-figures.py: once the first frame has gone to the
// screen, by whichever way the presenter sends it, writes "first-frame-ms N" to stderr, the time
// since KAX_PROBE_T0 (CLOCK_REALTIME nanoseconds, taken just before the game was started).

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

void reportFirstFrame() {
    static bool reported = false;
    const char* start = std::getenv("KAX_PROBE_T0");
    if (reported || start == nullptr) return;
    reported = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::strtod(start, nullptr);
    std::fprintf(stderr, "first-frame-ms %.1f\n", ns / 1e6);
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    reportFirstFrame();
    return result;
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    reportFirstFrame();
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    real(renderer);
    reportFirstFrame();
}
