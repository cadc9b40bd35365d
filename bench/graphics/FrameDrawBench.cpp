// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One full game frame into a 640 x 480 back buffer at each depth: our blitter through the game's
// drawing code, deferred as the display's back buffer and drawn at once, and the same blits through
// SDL_BlitSurface with SDL's colour key for comparison.

#include "bench/InterleavedRatio.h"
#include "bench/graphics/FrameScene.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace kax::bench {
namespace {

Uint32 sdlFormat(uint32_t depth) {
    return depth == 16   ? SDL_PIXELFORMAT_RGB565
           : depth == 24 ? SDL_PIXELFORMAT_BGR24
                         : SDL_PIXELFORMAT_RGB888;
}

// SDL surfaces over copies of the scene's pixels, with the same keys.
struct SdlScene {
    explicit SdlScene(FrameScene& scene, uint32_t depth) {
        const Uint32 format = sdlFormat(depth);
        back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, int(depth), format);
        for (uint32_t i = 0; i < scene.images().count; ++i) {
            const Surface& s = *scene.images().slot(i).surface;
            SDL_Surface* copy =
                SDL_CreateRGBSurfaceWithFormat(0, int(s.width()), int(s.height()), int(depth), format);
            for (uint32_t y = 0; y < s.height(); ++y)
                std::memcpy(static_cast<uint8_t*>(copy->pixels) + size_t(y) * copy->pitch,
                            s.pixels() + size_t(y) * s.pitch(), size_t(s.width()) * (depth / 8));
            if (s.hasColorKey()) SDL_SetColorKey(copy, SDL_TRUE, s.colorKey());
            sheets.push_back(copy);
        }
        blits = scene.blits();
    }
    ~SdlScene() {
        for (SDL_Surface* s : sheets) SDL_FreeSurface(s);
        SDL_FreeSurface(back);
    }
    void draw() {
        for (const SceneBlit& b : blits) {
            SDL_Surface* sheet = sheets[b.slot];
            SDL_Rect source{b.source.left, b.source.top, b.source.width(), b.source.height()};
            SDL_Rect destination{b.destination.x, b.destination.y, 0, 0};
            // The key applies to every blit from a keyed sheet; the unkeyed sky has none.
            SDL_BlitSurface(sheet, &source, back, &destination);
        }
    }
    SDL_Surface* back = nullptr;
    std::vector<SDL_Surface*> sheets;
    std::vector<SceneBlit> blits;
};

// Draws a frame into the scene's back buffer and reads it, as presenting the frame does: reading
// draws what a deferred back buffer kept.
void drawFrame(FrameScene& scene) {
    scene.draw(scene.back());
    benchmark::DoNotOptimize(scene.back().pixels());
}

void BM_FrameDraw(benchmark::State& state) {
    FrameScene scene(uint32_t(state.range(0)), benchArchivePath());
    state.SetLabel(scene.fromArchive() ? "game pictures" : "made-up pictures");
    drawFrame(scene); // the first frame finds the sheets' opaque stretches
    for (auto _ : state) {
        drawFrame(scene);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["blits"] = double(scene.blits().size());

    // What keeping the blits until the frame is shown saves: the same frames drawn at once.
    Surface& back = scene.back();
    const double ratio = interleavedRatio(
        [&] {
            back.setDeferred(false);
            drawFrame(scene);
        },
        [&] {
            back.setDeferred(true);
            drawFrame(scene);
        });
    state.counters["immediate/deferred"] = ratio;
}
BENCHMARK(BM_FrameDraw)->Arg(16)->Arg(24)->Arg(32);

void BM_FrameDrawSdl(benchmark::State& state) {
    const uint32_t depth = uint32_t(state.range(0));
    FrameScene scene(depth, benchArchivePath());
    state.SetLabel(scene.fromArchive() ? "game pictures" : "made-up pictures");
    SdlScene sdl(scene, depth);
    auto drawSdl = [&] {
        sdl.draw();
        benchmark::DoNotOptimize(sdl.back->pixels);
    };
    for (auto _ : state) {
        drawSdl();
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Ours over SDL's time per frame on the same scene.
    state.counters["ours/sdl"] = 1.0 / interleavedRatio(drawSdl, [&] { drawFrame(scene); });
}
BENCHMARK(BM_FrameDrawSdl)->Arg(16)->Arg(24)->Arg(32);

} // namespace
} // namespace kax::bench
