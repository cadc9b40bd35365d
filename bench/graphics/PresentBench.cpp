// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a whole 640 x 480 frame into a 32-bit window picture, at each depth: twice the size
// (1280 x 960) by pixel repetition and the 4:3 fit of 1024 x 768 by filtering. Against the floor,
// one memcpy of the picture, and against SDL's software renderer scaling a streaming texture
// into the same picture, which is what a window without a graphics card's renderer gets.

#include "bench/InterleavedRatio.h"
#include "platform/display/FrameScaler.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace kax::bench {
namespace {

struct PresentCase {
    uint32_t depth;
    int width;
    int height;

    PresentCase(const benchmark::State& state)
        : depth(uint32_t(state.range(0))), width(int(state.range(1))), height(int(state.range(2))) {}
};

// A frame of game-like content: flat runs with edges and some noise.
std::vector<uint8_t> makeFrame(uint32_t depth) {
    std::vector<uint8_t> frame(640 * 480 * (depth / 8));
    std::mt19937 random(7);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = (i / 96) % 5 == 0 ? uint8_t(random()) : uint8_t(i / 2048);
    return frame;
}

Uint32 textureFormat(uint32_t depth) {
    return depth == 16   ? SDL_PIXELFORMAT_RGB565
           : depth == 24 ? SDL_PIXELFORMAT_BGR24
                         : SDL_PIXELFORMAT_RGB888;
}

void BM_Present(benchmark::State& state) {
    const PresentCase c(state);
    const std::vector<uint8_t> frame = makeFrame(c.depth);
    const ptrdiff_t framePitch = 640 * (c.depth / 8);
    const PicturePlace place = placePicture(c.width, c.height, 640, 480);
    state.SetLabel(place.wholeFactor != 0 ? "whole factor" : "filtered fit");
    FrameScaler scaler;
    scaler.configure(640, 480, c.depth, place);
    std::vector<uint32_t> picture(size_t(c.width) * size_t(c.height));
    std::vector<uint32_t> copy(picture.size());
    std::vector<RowSpan> written;
    auto present = [&] {
        written.clear();
        scaler.scale(frame.data(), framePitch, nullptr, reinterpret_cast<uint8_t*>(picture.data()),
                     c.width * 4, written);
        benchmark::DoNotOptimize(picture.data());
    };
    for (auto _ : state) {
        present();
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["/memcpy"] = interleavedRatio(present, [&] {
        std::memcpy(copy.data(), picture.data(), picture.size() * 4);
        benchmark::DoNotOptimize(copy.data());
    });

    // SDL's software renderer into a surface of the picture's size, as a window surface would be.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), c.width, c.height, 32,
                                                             c.width * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, textureFormat(c.depth), SDL_TEXTUREACCESS_STREAMING, 640, 480);
    SDL_SetTextureScaleMode(texture, place.wholeFactor != 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect where{place.picture.left, place.picture.top, place.picture.width(),
                         place.picture.height()};
    state.counters["sdl/ours"] = interleavedRatio(
        [&] {
            SDL_UpdateTexture(texture, nullptr, frame.data(), int(framePitch));
            SDL_RenderCopy(renderer, texture, nullptr, &where);
            SDL_RenderPresent(renderer);
            benchmark::DoNotOptimize(picture.data());
        },
        present);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_Present)
    ->ArgNames({"bits", "width", "height"})
    ->Args({16, 1280, 960})
    ->Args({24, 1280, 960})
    ->Args({32, 1280, 960})
    ->Args({16, 1024, 768})
    ->Args({24, 1024, 768})
    ->Args({32, 1024, 768})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kax::bench
