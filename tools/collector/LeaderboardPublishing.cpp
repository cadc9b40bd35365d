// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/LeaderboardPublishing.h"

#include "app/Demo.h"
#include "tools/collector/AtomicFile.h"

#include <filesystem>
#include <string_view>

namespace kax {

// Writes the runs first and the page last, so a new page does not appear before the files it links
// to. A failure on the way returns at once and leaves the previous page in place, though runs
// already written stay. Each run is fetched from the store and given the default table before it
// reaches the disk.
Result<std::vector<uint8_t>> publishedRun(ScoreStore& store, const RankedScore& row) {
    Result<std::vector<uint8_t>> run = store.run(row.id);
    if (!run) return run;
    return demoWithDefaultTable(*run);
}

Result<> publishLeaderboard(ScoreStore& store, const std::vector<RankedScore>& rows,
                            const std::string& pagePath, PageLanguage language, int64_t now) {
    // Checked before any run is written beside it: a page named /dev/null puts no run into /dev.
    if (Result<> replaceable = checkReplaceable(pagePath); !replaceable) return replaceable;
    // For a bare name such as "index.html" this is empty, and the runs then go to the current
    // folder, like the page.
    const std::filesystem::path folder = std::filesystem::path(pagePath).parent_path();
    bool championWritten = false;
    for (const RankedScore& row : rows) {
        if (!isPublishedRun(row)) continue;
        const Result<std::vector<uint8_t>> run = publishedRun(store, row);
        if (!run)
            return Failure{"cannot read the run of place " + std::to_string(row.place) + ": " + run.reason()};
        const std::string_view bytes(reinterpret_cast<const char*>(run->data()), run->size());
        if (Result<> written = writeFileAtomically((folder / runFileName(row)).string(), bytes); !written)
            return written;
        // The first published row wins, not place 1: if place 1 is unverified and place 2
        // verified, the champion is place 2's run. This relies on rows coming in rank order.
        if (!championWritten) {
            if (Result<> written = writeFileAtomically((folder / LeaderboardChampionFile).string(), bytes);
                !written)
                return written;
            championWritten = true;
        }
    }
    return writeFileAtomically(pagePath, leaderboardPage(rows, now, language));
}

} // namespace kax
