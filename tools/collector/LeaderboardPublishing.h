// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Publishing the leaderboard as files: every listed run beside the page (the verified leader's also
// as "champion.dem", which the game's idle hub plays), then the page that links them, each
// replaced at once. A published run is the game as it was played and named, without the player's
// own highscore table.

#include "tools/collector/LeaderboardPage.h"
#include "tools/collector/ScoreStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kax {

// A listed row's run as it is published, on the page's folder and by the server: its start's
// highscore table, the player's own with whoever else played on their machine, is the game's
// default one (app/Demo.h's demoWithDefaultTable); fails with the database's reason.
Result<std::vector<uint8_t>> publishedRun(ScoreStore& store, const RankedScore& row);

// Fails with the reason when a run cannot be read or a file cannot be written.
Result<> publishLeaderboard(ScoreStore& store, const std::vector<RankedScore>& rows,
                            const std::string& pagePath, PageLanguage language, int64_t now);

} // namespace kax
