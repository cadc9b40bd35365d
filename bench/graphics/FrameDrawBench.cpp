// One full game frame into a 640 x 480 back buffer at each depth: our blitter through the game's
// drawing code, and the same blits through SDL_BlitSurface with SDL's colour key for comparison.

#include "bench/graphics/FrameScene.h"
#include "platform/display/RowCopy.h"

#include <SDL.h>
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

void drawFrames(benchmark::State& state, uint32_t depth) {
    FrameScene scene(depth, benchArchivePath());
    state.SetLabel(scene.fromArchive() ? "game pictures" : "made-up pictures");
    auto drawFrame = [&] {
        scene.draw(scene.back());
        // Reading the pixels draws what the back buffer kept, as presenting the frame does.
        benchmark::DoNotOptimize(scene.back().pixels());
    };
    drawFrame(); // the first frame finds the sheets' opaque stretches
    for (auto _ : state) {
        drawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["blits"] = double(scene.blits().size());
}

void BM_FrameDraw(benchmark::State& state) {
    drawFrames(state, uint32_t(state.range(0)));
}
BENCHMARK(BM_FrameDraw)->Arg(16)->Arg(24)->Arg(32);

// The same frames copied with narrower vectors than the widest this processor has, as a processor
// without AVX-512 (1: AVX2) or without AVX2 (0: SSE2) would copy them.
void BM_FrameDrawNarrowerVectors(benchmark::State& state) {
    const auto vectors = RowVectors(state.range(1));
    if (!useRowVectors(vectors) || vectors == widestRowVectors()) {
        state.SkipWithError("not narrower than this processor's widest vectors");
        return;
    }
    drawFrames(state, uint32_t(state.range(0)));
    useRowVectors(widestRowVectors());
}
BENCHMARK(BM_FrameDrawNarrowerVectors)->Args({16, 1})->Args({16, 0})->Args({32, 1});

void BM_FrameDrawSdl(benchmark::State& state) {
    const uint32_t depth = uint32_t(state.range(0));
    FrameScene scene(depth, benchArchivePath());
    state.SetLabel(scene.fromArchive() ? "game pictures" : "made-up pictures");
    SdlScene sdl(scene, depth);
    for (auto _ : state) {
        sdl.draw();
        benchmark::DoNotOptimize(sdl.back->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    // Ours over SDL's time per frame, measured here on the same scene outside the timed loop.
    using Clock = std::chrono::steady_clock;
    const int frames = 500;
    auto time = [&](auto&& drawOne) {
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) {
            drawOne();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const double sdlTime = time([&] { sdl.draw(); });
    const double ourTime = time([&] {
        scene.draw(scene.back());
        benchmark::DoNotOptimize(scene.back().pixels());
    });
    state.counters["ours/sdl"] = ourTime / sdlTime;
}
BENCHMARK(BM_FrameDrawSdl)->Arg(16)->Arg(24)->Arg(32);

} // namespace
} // namespace kax::bench
