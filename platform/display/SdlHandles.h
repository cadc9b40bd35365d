// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owners of SDL's renderer and texture handles: each is destroyed with its owner, or by reset.
// A texture belongs to its renderer, so its owner must go first.

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace kax {

struct SdlRendererRelease {
    void operator()(SDL_Renderer* renderer) const;
};
struct SdlTextureRelease {
    void operator()(SDL_Texture* texture) const;
};

using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlRendererRelease>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlTextureRelease>;

} // namespace kax
