// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the idle hub's demo borrows of the run: the game keys, the colour depth and the table the
// demo recorded, the random generator, the keys held and the pointer, silence; and what it gives
// back at its end, with the hub as it was.

#include "table/HighscoreTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kax {

class DemoPlayer;
class EventSource;
class FrameLoop;
class GameSound;
class KeyboardHook;
class MouseHook;
class RunRecorder;
class SceneDirector;
struct Settings;

// The parts of the run the demo borrows; all of them outlive the host.
struct AttractParts {
    FrameLoop& loop;
    SceneDirector& scenes;
    GameSound& sound;
    Settings& settings;
    HighscoreTable& table;
    KeyboardHook& keyboard;
    MouseHook& mouse;
    EventSource& window; // where the keys held and the pointer are read anew at the end
    RunRecorder& runs;   // the demo's game is nobody's run
};

class AttractHost {
public:
    explicit AttractHost(const AttractParts& parts) : parts_(parts) {}

    // The hub shows its start, with the window in front (the only place the demo starts from).
    bool hubAtStart() const;
    bool inGame() const;
    // The demo begins from its start: the run takes what it recorded and is silent. A table row's
    // run (watchedRow: the row's name for the sign) begins with its game; the idle demo (null) in
    // the hub.
    void demoBegins(DemoPlayer& demo, const std::string* watchedRow);
    // The run is back in the hub as it was before the demo; after a watched run, in its table.
    void demoEnds(bool watched);

private:
    void showDemoSign(bool shown, const std::string& name = {});

    AttractParts parts_;
    bool soundSwitch_ = true;
    std::array<uint8_t, 3> gameKeys_ = {};
    uint32_t colourDepth_ = 0;
    std::vector<uint8_t> storedRows_;
    uint32_t randomState_ = 0;
    HighscoreTable table_; // a demo that played to the end of its game would have entered it
};

} // namespace kax
