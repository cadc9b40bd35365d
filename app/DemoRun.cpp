// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoRun.h"

#include "app/Application.h"
#include "game/GameRandom.h"
#include "graphics/Screenshot.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/FrameDriver.h"
#include "platform/system/Paths.h"
#include "platform/window/InputHooks.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace kax {
namespace {

// A replay waits for its recorded time at most this long per frame (the time a focus loss took).
constexpr uint64_t MaxWaitMs = 1000;

DemoInputState inputOf(const KeyboardHook& keyboard, const MouseHook& mouse) {
    DemoInputState state;
    for (size_t i = 0; i < state.keyDown.size(); ++i) state.keyDown[i] = keyboard.keyDown[i];
    state.pointerX = mouse.pointerX;
    state.pointerY = mouse.pointerY;
    return state;
}

void applyInput(const DemoInputState& state, KeyboardHook& keyboard, MouseHook& mouse) {
    for (size_t i = 0; i < state.keyDown.size(); ++i) keyboard.keyDown[i] = state.keyDown[i];
    mouse.moveTo(state.pointerX, state.pointerY);
}

bool isInput(const WindowEvent& event) {
    return event.type != WindowEvent::CloseRequest && event.type != WindowEvent::Quit;
}

// Whether a settings file is the player's own, under whatever name it is given; in doubt it is.
bool isPlayersSettingsFile(const std::string& path) {
    std::error_code ownError, namedError, sameError;
    const auto own = std::filesystem::weakly_canonical(SettingsStore::defaultPath(), ownError);
    const auto named = std::filesystem::weakly_canonical(path, namedError);
    if (ownError || namedError || own == named) return true;
    return std::filesystem::equivalent(own, named, sameError); // false when either is missing
}

} // namespace

// Recording.

DemoRecording::DemoRecording(EventSource& window, std::string path, std::vector<std::string> archiveFiles)
    : window_(window), path_(std::move(path)), archiveFiles_(std::move(archiveFiles)) {}

void DemoRecording::startFrom(Settings& settings, HighscoreTable& table) {
    window_.startFrom(settings, table);
    start_.seed = gameRandomSeed();
    start_.colourDepth = settings.colourDepth;
    start_.gameKeys = settings.gameKeys;
    const auto rows = table.rawBytes();
    start_.highscoreRows.assign(rows.begin(), rows.end());
}

void DemoRecording::startInput(KeyboardHook& keyboard, MouseHook& mouse) {
    window_.startInput(keyboard, mouse);
    start_.input = inputOf(keyboard, mouse);
    // Without the archive's identity a replay could not tell the demo's archive from another one.
    if (!fileIdentity(archiveFiles_, start_.archiveSize, start_.archiveHash)) {
        reportDiagnostic(archiveFiles_.back() + " cannot be read to identify it; nothing is recorded");
        failed_ = true;
        return;
    }
    std::string reason;
    if (!writer_.open(path_, start_, reason)) {
        reportDiagnostic(path_ + ": " + reason + "; nothing is recorded");
        failed_ = true;
    }
}

void DemoRecording::handling(const WindowEvent& event) {
    window_.handling(event);
    if (isInput(event)) writer_.event(event);
}

void DemoRecording::refreshInput(KeyboardHook& keyboard, MouseHook& mouse) {
    window_.refreshInput(keyboard, mouse);
    writer_.inputState(inputOf(keyboard, mouse)); // replayed where the refresh happens
}

void DemoRecording::endFrame(uint32_t elapsedMs) {
    window_.endFrame(elapsedMs);
    writer_.endFrame(elapsedMs);
    checkWrites();
}

// A write error is said once; the game goes on without the rest of the demo.
void DemoRecording::checkWrites() {
    if (failed_ || writer_.error().empty()) return;
    reportDiagnostic(path_ + ": " + writer_.error() + "; the demo is incomplete");
    failed_ = true;
}

bool DemoRecording::finish() {
    writer_.close();
    checkWrites();
    return !failed_;
}

// Replay.

DemoReplay::DemoReplay(EventSource& window, DemoReader reader, DemoOptions options)
    : window_(window), reader_(std::move(reader)), options_(std::move(options)) {}

void DemoReplay::startFrom(Settings& settings, HighscoreTable& table) {
    const DemoStart& start = reader_.start();
    settings.gameKeys = start.gameKeys;
    settings.colourDepth = start.colourDepth;
    settings.highscoreRows = start.highscoreRows;
    table = HighscoreTable();
    if (!start.highscoreRows.empty()) table.setRawBytes(start.highscoreRows);
    seedGameRandom(start.seed);
}

void DemoReplay::startInput(KeyboardHook& keyboard, MouseHook& mouse) {
    applyInput(reader_.start().input, keyboard, mouse);
    firstWallMs_ = paceStartMs_ = wallClock_.milliseconds();
}

bool DemoReplay::beginFrame() {
    if (failed_ || !reader_.nextFrame(frame_)) return false;
    // A replay keeps the recorded pace unless it is a timedemo.
    if (options_.timedemo || framesPacedOutside()) return true; // the browser keeps to the display's
    paceMs_ += frame_.elapsedMs;
    const uint32_t wallMs = wallClock_.milliseconds() - paceStartMs_;
    if (paceMs_ <= wallMs) return true;
    const uint64_t ahead = paceMs_ - wallMs;
    if (ahead > MaxWaitMs) paceStartMs_ -= uint32_t(ahead - MaxWaitMs); // a long wait is cut short
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ahead, MaxWaitMs)));
    return true;
}

// The window's quit requests first, then the frame's recorded events.
const std::vector<WindowEvent>& DemoReplay::poll() {
    events_.clear();
    for (const WindowEvent& event : window_.poll())
        if (!isInput(event)) events_.push_back(event);
    states_.clear();
    nextState_ = 0;
    for (const DemoItem& item : frame_.items) {
        if (item.isState)
            states_.push_back(item.state);
        else
            events_.push_back(item.event);
    }
    return events_;
}

void DemoReplay::refreshInput(KeyboardHook& keyboard, MouseHook& mouse) {
    if (nextState_ < states_.size()) applyInput(states_[nextState_++], keyboard, mouse);
}

void DemoReplay::presented(const Surface& back) {
    ++presentedFrames_;
    if (options_.framesOut.empty() || (presentedFrames_ - 1) % options_.every != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", unsigned(presentedFrames_));
    const std::string path = options_.framesOut + name;
    std::string reason;
    if (writeSurfacePng(back, path, &reason)) return;
    reportDiagnostic(path + ": " + reason + "; the replay stops");
    failed_ = true;
}

bool DemoReplay::finish() {
    if (!reader_.error().empty()) reportDiagnostic(options_.replay + ": " + reader_.error());
    if (options_.timedemo) {
        const double seconds = double(wallClock_.milliseconds() - firstWallMs_) / 1000.0;
        std::printf("frames %u seconds %.3f fps %.1f\n", unsigned(presentedFrames_), seconds,
                    seconds > 0 ? presentedFrames_ / seconds : 0.0);
        std::fflush(stdout);
    }
    return !failed_;
}

// The run's demo.

bool DemoRun::prepare(const std::vector<std::string>& archiveFiles, std::string& error) {
    archiveFiles_ = archiveFiles;
    if (options_.replay.empty()) return true;
    if (!reader_.open(options_.replay)) {
        error = reader_.error();
        return false;
    }
    uint64_t size = 0, hash = 0;
    if (!fileIdentity(archiveFiles, size, hash)) {
        error = archiveFiles.back() + ": cannot be read";
        return false;
    }
    if (size != reader_.start().archiveSize || hash != reader_.start().archiveHash) {
        std::string files = archiveFiles.front();
        for (size_t i = 1; i < archiveFiles.size(); ++i) files += " with " + archiveFiles[i];
        error =
            options_.replay + ": recorded with another archive than " + files + " (or in another --language)";
        return false;
    }
    if (!options_.framesOut.empty() && !makeDirectories(options_.framesOut)) {
        error = options_.framesOut + ": no folder for the frames can be made there";
        return false;
    }
    return true;
}

void DemoRun::setUp(RunSetup& setup, EventSource& windowEvents) {
    if (!options_.record.empty()) {
        recording_ = std::make_unique<DemoRecording>(windowEvents, options_.record, archiveFiles_);
        setup.events = recording_.get();
    }
    if (!options_.replay.empty()) {
        replay_ = std::make_unique<DemoReplay>(windowEvents, std::move(reader_), options_);
        setup.events = replay_.get();
        setup.clock = &replay_->clock();
        setup.frames = replay_.get();
        if (options_.timedemo) setup.framePacing = false;
        // A replay writes only a settings file named for it, never the player's own.
        setup.settingsReadOnly = isPlayersSettingsFile(
            setup.settingsFile.empty() ? SettingsStore::defaultPath() : setup.settingsFile);
    }
}

bool DemoRun::finish() {
    bool done = true;
    if (recording_) done = recording_->finish() && done;
    if (replay_) done = replay_->finish() && done;
    return done;
}

} // namespace kax
