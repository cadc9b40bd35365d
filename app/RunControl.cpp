// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunControl.h"

#include "app/AttractMode.h"
#include "app/FrameLoop.h"
#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "table/HighscoreTable.h"

#include <cstdio>
#include <filesystem>

namespace kax {

std::string runsFolder(const std::string& settingsFile) {
    if (settingsFile == SettingsStore::defaultPath()) return dataDirectory() + "/runs";
    return (std::filesystem::path(settingsFile).parent_path() / "runs").string();
}

void RunControl::enableRuns(std::vector<std::string> archiveFiles) {
    runsEnabled_ = true;
    archiveFiles_ = std::move(archiveFiles);
}

std::string RunControl::runFile(int32_t row) const {
    if (!runsEnabled_ || row < 0 || row >= HighscoreTableEntries) return {};
    char name[16];
    std::snprintf(name, sizeof name, "%08x.dem", unsigned(parts_.table.entry(row).checksum()));
    const std::string path = runsFolder(parts_.settings.path()) + "/" + name;
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

bool RunControl::fullScreen() const {
    return parts_.loop.fullScreen();
}

void RunControl::setFullScreen(bool on) {
    if (on != parts_.loop.fullScreen()) parts_.loop.toggleFullScreen();
}

void RunControl::watchRun(int32_t row) {
    const std::string path = runFile(row);
    if (!path.empty()) parts_.attract.watch(path, parts_.table.entry(row).name(), archiveFiles_);
}

} // namespace kax
