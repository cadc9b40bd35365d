// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/SdlHandles.h"

#include <SDL.h>

namespace kax {

void SdlRendererRelease::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}

void SdlTextureRelease::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

} // namespace kax
