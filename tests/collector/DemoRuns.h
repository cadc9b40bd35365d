// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recorded demos made into what the collector checks: played on with quiet frames, or, for a demo
// that starts in the game, a run of the current version.

#include "app/Demo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

// The demo with quiet frames after it, so that a game it stops in runs out its time; empty when it
// cannot be read.
inline std::vector<uint8_t> withQuietEnd(const std::string& path, uint32_t quietMs) {
    DemoReader reader;
    if (!reader.open(path)) return {};
    DemoWriter writer;
    writer.openInMemory(reader.start());
    copyFrames(reader, writer);
    for (uint32_t ms = 0; ms < quietMs; ms += 16) writer.endFrame(16);
    writer.close();
    return writer.bytes();
}

// A recorded game that starts in the game and stops in it (the idle hub's demo) as a run: its start
// of the run's version, with the archive's identity of that version, and quiet frames to its end;
// empty when the demo or the archive cannot be read.
inline std::vector<uint8_t> asRun(const std::string& path, const std::string& archive, uint32_t quietMs) {
    DemoReader reader;
    if (!reader.openBytes(withQuietEnd(path, quietMs), path)) return {};
    DemoStart start = reader.start();
    start.version = DemoVersion;
    start.beginsInGame = true;
    if (!identifyArchives(start, {archive})) return {};
    DemoWriter writer;
    writer.openInMemory(start);
    copyFrames(reader, writer);
    writer.close();
    return writer.bytes();
}

} // namespace kax
