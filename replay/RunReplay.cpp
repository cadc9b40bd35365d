// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/RunReplay.h"

#include "app/Demo.h"
#include "app/DemoPlayer.h"
#include "app/FrameLoop.h"
#include "app/GameArchives.h"
#include "app/SceneDirector.h"
#include "game/GameScene.h"
#include "graphics/DisplayDevice.h"
#include "graphics/ImageName.h"
#include "graphics/ImageSet.h"
#include "graphics/Screen.h"
#include "graphics/SpriteDraw.h"
#include "platform/system/SettingsStore.h"
#include "platform/window/Events.h"
#include "platform/window/InputHooks.h"
#include "platform/window/Window.h"
#include "resources/Language.h"
#include "scene/Services.h"
#include "settings/LanguageChoice.h"
#include "settings/Settings.h"
#include "sound/GameSound.h"
#include "storage/StorageArchive.h"
#include "table/HighscoreTable.h"
#include "table/TableStore.h"

#include <ctime>
#include <exception>
#include <vector>

namespace kax {
namespace {

uint64_t threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

// No window: nothing ever arrives.
class NoEvents final : public EventSource {
public:
    bool nextEvent(WindowEvent&) override { return false; }
    void readInput(KeyboardHook&, MouseHook&) override {}
    bool waitForEvent(uint32_t) override { return false; }
    Clock& clock() override { return clock_; }

private:
    ManualClock clock_;
};

// The run's events on their way to the loop, with the frame's presses noted for the observer.
class WatchedRun final : public EventSource {
public:
    WatchedRun(DemoPlayer& run, const MouseHook& mouse) : run_(run), mouse_(mouse) {}
    bool nextEvent(WindowEvent& event) override {
        if (!run_.nextEvent(event)) return false;
        if (event.type == WindowEvent::MouseButtonDown) shots.push_back({event.button, event.x, event.y});
        if (event.type == WindowEvent::PadButtonDown &&
            (event.button == PadButtonA || event.button == PadButtonB ||
             event.button == PadButtonLeftTrigger || event.button == PadButtonRightTrigger)) {
            const bool left = event.button == PadButtonA || event.button == PadButtonRightTrigger;
            shots.push_back({uint8_t(left ? 0 : 1), mouse_.pointerX, mouse_.pointerY});
        }
        return true;
    }
    void readInput(KeyboardHook& keyboard, MouseHook& mouse) override { run_.readInput(keyboard, mouse); }
    bool waitForEvent(uint32_t timeoutMs) override { return run_.waitForEvent(timeoutMs); }
    Clock& clock() override { return run_.clock(); }

    std::vector<ReplayShot> shots; // since the observer was last shown a frame

private:
    DemoPlayer& run_;
    const MouseHook& mouse_;
};

// Where the game ends: its time ran out with a score, or it was left.
class GameEnd final : public SceneWatcher {
public:
    void switching(const SceneRequest& request, SceneState from) override {
        if (from != SceneGame) return;
        over = true;
        score = request.gameScore;
    }
    bool over = false;
    std::optional<int32_t> score;
};

// The screen rectangles of what a shot can score on now.
void collectTargets(GameScene& game, std::vector<Rect>& targets) {
    targets.clear();
    const uint32_t scroll = uint32_t(game.scroll());
    for (GameLayer& layer : game.layers())
        for (const auto* list : {&layer.front, &layer.behind})
            for (const auto& object : *list) {
                if (!object->desc->shootable) continue;
                FramePlacement placement;
                const int32_t x = int32_t(object->x) - int32_t(layer.offset(scroll)), y = int32_t(object->y);
                if (frameRect(game.images(), object->desc->slot, object->frame, x, y, placement))
                    targets.push_back(placement.rect);
            }
}

// The window's mode switched from a paused game's options goes through the loop as in the game, so
// the input states the run recorded there are read at the same places; no run is watched here.
class HeadlessRunControls final : public RunControls {
public:
    explicit HeadlessRunControls(FrameLoop& loop) : loop_(loop) {}
    bool fullScreen() const override { return loop_.fullScreen(); }
    void setFullScreen(bool on) override {
        if (on != loop_.fullScreen()) loop_.toggleFullScreen();
    }
    bool hasRun(int32_t) const override { return false; }
    void watchRun(int32_t) override {}

private:
    FrameLoop& loop_;
};

// The game mode's parts without a window, a sound device or a settings file.
class HeadlessGame {
public:
    explicit HeadlessGame(DemoReader run) : player_(noEvents_, LiveInput::QuitOnly, std::move(run)) {
        store_.setReadOnly(true);
        player_.setPacing(false);
        loop_.setEvents(watched_);
        loop_.setPacing(false);
        scenes_.watch(end_);
    }
    ~HeadlessGame() { scenes_.destroy(); }

    Result<ReplayedRun> play(const std::string& archivePath, const ReplayLimits& limits,
                             ReplayObserver* observer);

private:
    void show(ReplayObserver& observer, uint32_t frame, uint32_t gameMs);

    NoEvents noEvents_;
    Window window_; // never made: full-screen switches change nothing but the input state
    DisplayDevice display_;
    ImageSet pointerImages_{applicationImages};
    GameSound sound_; // never opened: silent
    Settings settings_;
    KeyboardHook keyboard_;
    MouseHook mouse_;
    StorageArchive storage_;
    HighscoreTable table_;
    SettingsStore store_{"/dev/null/kax-replay.reg"};
    TableStore tableStore_{store_, settings_};
    NoTableRuns runs_; // a replay keeps no run
    EventPump pump_;
    GameEnd end_;
    Services services_{display_,    storage_, SceneSound(sound_), store_, settings_, table_,
                       tableStore_, runs_,    keyboard_,          mouse_, scenes_,   controls_};
    SceneDirector scenes_{pump_};
    DemoPlayer player_;
    WatchedRun watched_{player_, mouse_};
    FrameLoop loop_{{window_, display_, sound_, pointerImages_, storage_, scenes_, keyboard_, mouse_,
                     settings_.gameKeys}};
    HeadlessRunControls controls_{loop_};
    std::vector<Rect> targets_;
};

Result<ReplayedRun> HeadlessGame::play(const std::string& archivePath, const ReplayLimits& limits,
                                       ReplayObserver* observer) {
    ReplayedRun result;
    result.playerName = player_.start().playerName;
    try {
        openGameArchives(storage_, archivePath);
    } catch (const std::exception& failure) {
        return Failure{archivePath + " cannot be opened"};
    }
    if (!display_.createOffscreen(ScreenWidth, ScreenHeight, player_.start().colourDepth))
        return Failure{"no picture of the run's colour depth can be made"};
    scenes_.create(services_);
    player_.applyStart(settings_, table_);
    player_.applyStartInput(keyboard_, mouse_);
    loop_.start();
    scenes_.switchScene(SceneGame); // the run begins with the game's first frame
    loop_.begin();
    const uint64_t started = threadCpuMs();
    uint32_t gameMs = 0;
    while (loop_.running() && !end_.over) {
        if (result.frames >= limits.maxFrames)
            return Failure{"the run does not end within " + std::to_string(limits.maxFrames) + " frames"};
        if (threadCpuMs() - started > limits.maxMs)
            return Failure{"the run does not end within " + std::to_string(limits.maxMs) +
                           " ms of processor time"};
        loop_.runOnce();
        ++result.frames;
        gameMs += player_.frameMs();
        if (observer != nullptr) show(*observer, result.frames, gameMs);
    }
    if (!player_.status()) return Failure{"the run is damaged: " + player_.status().reason()};
    if (!end_.over) return Failure{"the run stops before its game ends"};
    if (!end_.score) return Failure{"the game was left before its time ran out"};
    result.score = *end_.score;
    return result;
}

void HeadlessGame::show(ReplayObserver& observer, uint32_t frame, uint32_t gameMs) {
    if (GameScene* game = scenes_.game(); game != nullptr && scenes_.state() == SceneGame)
        collectTargets(*game, targets_);
    else
        targets_.clear();
    ReplayFrame shown;
    shown.number = frame;
    shown.elapsedMs = player_.frameMs();
    shown.gameMs = gameMs;
    shown.pointerX = mouse_.pointerX;
    shown.pointerY = mouse_.pointerY;
    shown.shots = watched_.shots;
    shown.targets = targets_;
    observer.frame(shown);
    watched_.shots.clear();
}

// The language the run was played in, for as long as it replays.
class RunLanguage {
public:
    explicit RunLanguage(uint8_t language) : before_(currentLanguage()) {
        setCurrentLanguage(language == DemoLanguageEnglish ? LanguageEnglish : LanguageGerman);
    }
    ~RunLanguage() { setCurrentLanguage(before_); }
    RunLanguage(const RunLanguage&) = delete;
    RunLanguage& operator=(const RunLanguage&) = delete;

private:
    Language before_;
};

// Why a run cannot replay with these archive files, when it cannot: played with another archive,
// or one of the files (an English run's translation beside the archive) cannot be read.
Result<> runMatchesArchive(const DemoStart& start, const std::vector<std::string>& files) {
    const ArchiveMatch match = matchArchive(start, files);
    if (match == ArchiveMatch::Same) return {};
    const std::string reason = archiveCheck(match, files).reason();
    if (match == ArchiveMatch::Another) return Failure{"the run was " + reason};
    if (start.language == DemoLanguageEnglish) return Failure{"the run was played in English; " + reason};
    return Failure{reason};
}

} // namespace

Result<ReplayedRun> replayRun(std::span<const uint8_t> run, const std::string& archivePath,
                              const ReplayLimits& limits, ReplayObserver* observer) {
    DemoReader reader;
    if (const Result<> opened = reader.openBytes({run.begin(), run.end()}, "the run"); !opened)
        return Failure{opened.reason()};
    if (reader.start().version < 2 || !reader.start().beginsInGame)
        return Failure{"the file is a demo, no run: it does not begin with a game"};
    const RunLanguage language(reader.start().language);
    if (const Result<> matches = runMatchesArchive(reader.start(), archiveFilesFor(archivePath)); !matches)
        return Failure{matches.reason()};
    HeadlessGame game(std::move(reader));
    return game.play(archivePath, limits, observer);
}

} // namespace kax
