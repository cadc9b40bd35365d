// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for `kax --version`: a program that links SDL and prints its version, nothing else.

#include <SDL.h>
#include <cstdio>

int main() {
    SDL_version version;
    SDL_GetVersion(&version);
    std::printf("SDL %d.%d.%d\n", version.major, version.minor, version.patch);
    return 0;
}
