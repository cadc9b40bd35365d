// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a busy game: the game's update and its head-up display over the pointer, into the
// 16-bit back buffer, with the kept blits drawn as the frame loop's present has them drawn. The
// game is kept busy: 40 walkers, a letter and five floating texts in every frame.

#include "app/Demo.h"
#include "bench/InterleavedRatio.h"
#include "bench/graphics/FrameScene.h"
#include "game/GameRandom.h"
#include "game/GameScene.h"
#include "graphics/SpriteDraw.h"
#include "platform/window/Window.h"
#include "sound/SoundManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace kax::bench {
namespace {

constexpr uint32_t BusyWalkers = 40;
constexpr uint32_t BusyTexts = 5;

class SilentSwitcher final : public SceneSwitcher {
public:
    void switchScene(const SceneRequest&) override {}
};

// A run that stays in its window and keeps no runs.
class StillRun final : public RunControls {
public:
    bool fullScreen() const override { return false; }
    void setFullScreen(bool) override {}
    bool hasRun(int32_t) const override { return false; }
    void watchRun(int32_t) override {}
};

struct BusyGame {
    BusyGame() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ok = archive.open(benchArchivePath()) && window.create("Kax bench", false) &&
             display.create(window, 640, 480, 16, true) && display.bitsPerPixel == 16;
        if (!ok) return;
        pointer.loadAll(archive, display);
        seedGameRandom(2024);
        scene.enter(SceneGame);
        scene.setScroll(1280);
        mouse.pointerX = 320;
        mouse.pointerY = 200;
    }
    ~BusyGame() { scene.leave(); }

    // Tops the game up to its busy state and keeps its clock running.
    void keepBusy() {
        while (scene.spawnCounts()[0] < BusyWalkers) scene.spawn(0);
        if (scene.spawnCounts()[4] == 0) scene.spawn(4);
        auto& texts = scene.layers()[2].behind;
        uint32_t shown = 0;
        for (const auto& object : texts) shown += object->desc->customDraw;
        for (; shown < BusyTexts; ++shown)
            texts.push_back(std::make_unique<FloatingText>(float(1380 + 80 * shown), 300.0f, "10 + 20 Sec"));
        if (scene.timeLeft() < 10000) scene.setTimeLeft(GameScene::GameMs);
    }

    void frame() {
        scene.update(16);
        drawFrameAt(*display.back, pointer, 0, scene.pointerFrame(mouse.pointerX, mouse.pointerY),
                    mouse.pointerX, mouse.pointerY);
        scene.drawHud();
        display.back->drawKeptBlits();
    }

    bool ok = false;
    StorageArchive archive;
    Window window;
    DisplayDevice display;
    ImageSet pointer{applicationImages};
    GameSound sound; // never opened
    SettingsStore store{"/dev/null/kax-bench.reg"};
    Settings settings;
    HighscoreTable highscores;
    TableStore tableStore{store, settings};
    NoTableRuns runs;
    KeyboardHook keyboard;
    MouseHook mouse;
    SilentSwitcher switcher;
    StillRun controls;
    Services services{display,    archive, SceneSound(sound), store, settings, highscores,
                      tableStore, runs,    keyboard,          mouse, switcher, controls};
    GameScene scene{services};
};

void BM_GameFrame(benchmark::State& state) {
    BusyGame game;
    if (!game.ok) {
        state.SkipWithError("the game's archive and a 16-bit display are needed");
        return;
    }
    for (auto _ : state) {
        game.keepBusy();
        game.frame();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The same frame with its run recorded, as every game keeps it: the frame's input (a pointer move
// and a shot) and its end into memory. "recorded/plain" is the time of a recorded frame over a plain
// one, the median of rounds of both in turn.
void BM_GameFrameRecorded(benchmark::State& state) {
    BusyGame game;
    if (!game.ok) {
        state.SkipWithError("the game's archive and a 16-bit display are needed");
        return;
    }
    DemoWriter run;
    run.openInMemory(DemoStart());
    auto recorded = [&] {
        game.keepBusy();
        run.event({WindowEvent::MouseMove, 0, 0, 320, 200});
        run.event({WindowEvent::MouseButtonDown, 0, 0, 320, 200});
        run.event({WindowEvent::MouseButtonUp, 0, 0, 320, 200});
        run.endFrame(16);
        game.frame();
    };
    auto plain = [&] {
        game.keepBusy();
        game.frame();
    };
    double ratio = 1;
    for (auto _ : state) ratio = interleavedRatio(recorded, plain);
    state.counters["recorded/plain"] = ratio;
}
BENCHMARK(BM_GameFrameRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kax::bench
