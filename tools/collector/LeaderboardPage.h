// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The published leaderboard: one static HTML page in the look of the game's highscore hub, with
// its style inline and nothing to load or run. Only the names players chose for the list, their
// scores and the days their mails came are shown; personal names and addresses stay private.

#include "tools/collector/ScoreStore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

// Text as HTML character data and attribute values: & < > " ' replaced by references.
std::string escapeHtml(std::string_view text);

enum class PageLanguage { German, English };

// The list names as the game's table holds them: their first 10 characters.
constexpr size_t LeaderboardNameLength = 10;
std::string tableName(std::string_view utf8);

// The file beside the page that holds a row's run, linked from its row; the leader's is also
// written as "champion.dem".
std::string runFileName(const RankedScore& row);
// Only verified runs are published.
inline bool isPublishedRun(const RankedScore& row) {
    return row.hasRun && row.status == ScoreStatus::Verified;
}
constexpr const char* LeaderboardChampionFile = "champion.dem";

// The page for the ranked rows; generated is the time stamp the page shows (seconds since 1970 UTC).
// Rows with a published run link to it; unverified rows are marked as such.
std::string leaderboardPage(const std::vector<RankedScore>& rows, int64_t generated,
                            PageLanguage language = PageLanguage::German);

// "2026-12-18 19:38 UTC"-style text of a time, or with dateOnly just "2026-12-18".
std::string utcText(int64_t seconds, bool dateOnly);

} // namespace kax
