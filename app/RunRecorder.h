// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the run of every game: from the switch into the game (before its first frame) the frame
// loop records what it takes in into memory, and when the game ends with its score the run is
// complete (a demo of version 2, app/Demo.h, whose start is the game's start). A game left without
// a score, or one that a new game replaces, keeps no run. The archive's identity, which every run
// holds, is worked out beside the game while it starts, not in a frame.

#include "app/Demo.h"
#include "app/SceneDirector.h"

#include <future>
#include <string>
#include <vector>

namespace kax {

class FrameLoop;
class HighscoreTable;
class KeyboardHook;
class MouseHook;
class RunStore;
struct Settings;

// The parts of the run a run's start is taken from; all of them outlive the recorder.
struct RunRecorderParts {
    FrameLoop& loop;
    const Settings& settings;
    const HighscoreTable& table;
    const KeyboardHook& keyboard;
    const MouseHook& mouse;
    RunStore* store = nullptr; // where a finished run goes to wait for its row's name
};

class RunRecorder final : public SceneWatcher {
public:
    explicit RunRecorder(const RunRecorderParts& parts) : parts_(parts) {}
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The archive files the games are played with (the archive and, in English, its translation).
    void setArchives(std::vector<std::string> archiveFiles);
    // Off while the idle hub's demo plays its game, which is nobody's run.
    void setEnabled(bool on);

    void switching(const SceneRequest& request, SceneState from) override;

    // The run of the game that ended last with its score, taken once; empty when there is none.
    std::vector<uint8_t> takeRun();

private:
    void stop();

    RunRecorderParts parts_;
    std::shared_future<DemoStart> identity_; // a start holding only the archive's identity
    DemoWriter writer_;
    bool recording_ = false;
    bool enabled_ = true;
    std::vector<uint8_t> finished_;
};

} // namespace kax
