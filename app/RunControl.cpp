// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunControl.h"

#include "app/AttractMode.h"
#include "app/FrameLoop.h"
#include "app/RunStore.h"
#include "table/HighscoreTable.h"

#include <filesystem>

namespace kax {

// Answers scenes from the frame loop, the highscore table and the run store. Until this call
// runFile gives an empty path, so hasRun is false and watchRun does nothing.
void RunControl::enableRuns(std::vector<std::string> archiveFiles) {
    runsEnabled_ = true;
    archiveFiles_ = std::move(archiveFiles);
}

std::string RunControl::runFile(int32_t row) const {
    if (!runsEnabled_ || row < 0 || row >= HighscoreTableEntries) return {};
    const std::string path = parts_.runs.fileOf(parts_.table.entry(row));
    // With an error code passed in, a path that cannot be examined counts as no run instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

bool RunControl::fullScreen() const {
    return parts_.loop.fullScreen();
}

void RunControl::setFullScreen(bool on) {
    // The loop offers only a toggle, so asking for the present mode must do nothing.
    if (on != parts_.loop.fullScreen()) parts_.loop.toggleFullScreen();
}

void RunControl::watchRun(int32_t row) {
    const std::string path = runFile(row);
    if (!path.empty()) parts_.attract.watch(path, parts_.table.entry(row).name(), archiveFiles_);
}

} // namespace kax
