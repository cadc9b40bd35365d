// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/LeaderboardPublishing.h"

#include "tools/collector/AtomicFile.h"

#include <filesystem>
#include <string_view>

namespace kax {

bool publishLeaderboard(ScoreStore& store, const std::vector<RankedScore>& rows, const std::string& pagePath,
                        PageLanguage language, int64_t now, std::string& reason) {
    const std::filesystem::path folder = std::filesystem::path(pagePath).parent_path();
    bool championWritten = false;
    for (const RankedScore& row : rows) {
        if (!isPublishedRun(row)) continue;
        const std::optional<std::vector<uint8_t>> run = store.run(row.id);
        if (!run) {
            reason = "cannot read the run of place " + std::to_string(row.place) + ": " + store.lastError();
            return false;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(run->data()), run->size());
        if (!writeFileAtomically((folder / runFileName(row)).string(), bytes, reason)) return false;
        if (!championWritten) {
            if (!writeFileAtomically((folder / LeaderboardChampionFile).string(), bytes, reason))
                return false;
            championWritten = true;
        }
    }
    return writeFileAtomically(pagePath, leaderboardPage(rows, now, language), reason);
}

} // namespace kax
