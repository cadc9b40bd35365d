// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scenes may change of the run around them: the window's mode (through the frame loop,
// as Alt+Enter does), and watching a table row's run from the run store, which the idle hub's demo
// player plays.

#include "scene/Services.h"

#include <string>
#include <vector>

namespace kax {

class AttractMode;
class FrameLoop;
class HighscoreTable;
class RunStore;

struct RunControlParts {
    FrameLoop& loop;
    AttractMode& attract;
    const HighscoreTable& table;
    const RunStore& runs;
};

class RunControl final : public RunControls {
public:
    explicit RunControl(const RunControlParts& parts) : parts_(parts) {}

    // Runs are watched only in a player's run (not while a demo is recorded or replayed), checked
    // against the archive files the run plays with.
    void enableRuns(std::vector<std::string> archiveFiles);
    // The row's run file; empty when runs are off or the row has none.
    std::string runFile(int32_t row) const;

    bool fullScreen() const override;
    void setFullScreen(bool on) override;
    bool hasRun(int32_t row) const override { return !runFile(row).empty(); }
    void watchRun(int32_t row) override;

private:
    RunControlParts parts_;
    bool runsEnabled_ = false;
    std::vector<std::string> archiveFiles_;
};

} // namespace kax
