// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game mode of the built archive for a test that plays or replays whole games in this process:
// its settings in a folder of its own, a window, no frame pacing, a manual clock that frame()
// advances, and the message box's texts recorded. The set-up may be changed (a demo's session, a
// settings file of the test's) before the run starts.

#include "app/Application.h"
#include "platform/system/Clock.h"
#include "platform/window/MessageBox.h"
#include "tests/support/TempDir.h"

#include <initializer_list>
#include <string>

namespace kax {

inline const std::string BuiltArchive = std::string(KAX_BIN_DIR) + "/kax.stg";

class BuiltGame {
public:
    BuiltGame() {
        createProcessObjects();
        setup.settingsFile = dir.path() + "/settings.reg";
        setup.archivePath = BuiltArchive;
        setup.windowed = true;
        setup.framePacing = false;
        setup.clock = &clock;
        setup.messageBox = &messages;
    }
    ~BuiltGame() { destroyProcessObjects(); }
    BuiltGame(const BuiltGame&) = delete;
    BuiltGame& operator=(const BuiltGame&) = delete;

    static Application& app() { return *theApplication; }
    // The run started as the game starts it, its loop not yet begun.
    void start() {
        app().configure(setup);
        app().initRunMode();
    }
    // The whole run: start, loop and shutdown.
    void run() {
        app().configure(setup);
        app().runGameMode();
    }
    // One pass of the loop after ms milliseconds, with these events waiting.
    void frame(uint32_t ms, std::initializer_list<WindowEvent> events = {}) {
        for (const WindowEvent& e : events) app().eventPump().inject(e);
        clock.advance(ms);
        app().runOnce();
    }

    TempDir dir;
    ManualClock clock{1000};
    RecordingMessageBox messages;
    RunSetup setup;
};

} // namespace kax
