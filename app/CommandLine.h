// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: which run mode, and the few long options of the Linux build.

#include "platform/system/Result.h"
#include "resources/Language.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kax {

// The modes a command line chooses.
enum RunMode : uint32_t {
    RunModeConfig = 1,
    RunModeGame = 2,
    RunModeSendHighscore = 4,
};

// The mode of a command-line string (everything after the program name): a switch character '\',
// '-' or '/' followed by C or S is the configuration, H the send dialog, anything else the game.
RunMode parseRunMode(const std::string& commandLine);

struct DemoOptions {
    std::string record;            // --record FILE
    std::string replay;            // --replay FILE
    bool timedemo = false;         // --timedemo: no vsync, no waiting; frames per second at the end
    std::string framesOut;         // --frames-out DIR: every Nth presented frame as a PNG
    std::optional<uint32_t> every; // --every N; every frame when not given
};

struct LaunchOptions {
    RunMode mode = RunModeGame;
    bool windowed = false;            // --window
    bool help = false;                // --help
    bool version = false;             // --version
    std::string settingsFile;         // --settings FILE: read and write this file, not the player's own
    std::optional<Language> language; // --language de|en; else the locale chooses
    std::string renderer;             // --renderer auto|cpu|gpu: how frames go to the screen, then stored
    DemoOptions demo;                 // --record, --replay, --timedemo, --frames-out, --every
    // Fails with the first unknown option or one used wrongly: a usage error, status 2. It goes
    // beside what was read, since --help answers before a usage error.
    Result<> usage;
};

// The arguments after the program name, joined by single spaces as one command line.
LaunchOptions parseLaunchOptions(int argc, const char* const* argv);

extern const char* const UsageText;

} // namespace kax
