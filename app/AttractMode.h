// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game playing by itself while nobody is at it: after IdleMs of active frames without input in
// the hub's start state, a recorded game (kax-attract.dem beside the archive) plays from the hub,
// with its own recorded events and times. Any key, click or gamepad button ends it at once. The
// frame loop does the switching; this keeps the idle time and hands out the demo's frames.

#include "app/Demo.h"

#include <cstdint>
#include <string>

namespace kax {

// The demo's file name, beside the archive.
inline constexpr const char* AttractDemoFile = "kax-attract.dem";

class AttractMode {
public:
    static constexpr uint32_t IdleMs = 30000;

    // The demo to play, checked against the archive it plays with; false with the reason when it
    // cannot be played (the hub then waits without it).
    bool load(const std::string& demoPath, const std::string& archivePath, std::string& error);
    bool available() const { return available_; }
    bool playing() const { return playing_; }

    // A live event while the demo plays: true when it ends the demo (a key, a click or a gamepad
    // button going down); everything else the player does is not heard meanwhile.
    static bool endsDemo(const WindowEvent& event);
    // Whether an event is someone at the game (it starts the idle time anew).
    static bool isInput(const WindowEvent& event);

    // Someone is at the game: the idle time starts again.
    void heardInput() { idleMs_ = 0; }
    // An active frame of elapsedMs passed with the hub in its start state or not; true when the
    // idle time is up now and the demo should start.
    bool idleFrame(uint32_t elapsedMs, bool hubStart);

    // Starts the demo from its first frame.
    void begin();
    // What the demo started from.
    const DemoStart& start() const { return reader_.start(); }
    // The next frame of the demo; false at its end.
    bool nextFrame(DemoFrame& frame);
    // After each of the demo's frames: true once its game is over (the demo starts in the hub).
    bool leftTheGame(bool inGame) {
        reachedGame_ = reachedGame_ || inGame;
        return reachedGame_ && !inGame;
    }
    // The demo is over (ended or broken off); the idle time starts again.
    void end();

private:
    std::string path_;
    DemoReader reader_;
    bool available_ = false;
    bool playing_ = false;
    bool reachedGame_ = false;
    uint32_t idleMs_ = 0;
};

} // namespace kax
