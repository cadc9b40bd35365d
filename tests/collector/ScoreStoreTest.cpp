// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collector's database: a mail is kept once, by its key or by its message; the ranking takes
// each player's best, ties by the earlier mail; a file of another kind is left alone. And the page
// made from the ranking.

#include "tools/collector/ScoreStore.h"

#include "tests/support/TempDir.h"
#include "tools/collector/LeaderboardPage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace kax {
namespace {

StoredScore score(const std::string& key, const std::string& name, const std::string& mail, int32_t points,
                  int64_t received, const std::string& game = "") {
    return {key,  "digest-" + key, received, "sender@example.org", game.empty() ? name : game, name,
            mail, points};
}

// The journal mode of a database file, after running sql on it (nothing for an empty text).
std::string journalMode(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, sql.empty() ? "PRAGMA journal_mode" : sql.c_str(), -1, &query, nullptr);
    std::string mode = sqlite3_step(query) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(query, 0))
                           : sqlite3_errmsg(db);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return mode;
}

TEST(ScoreStore, KeepsEachMailOnceAndRanksEveryPlayersBest) {
    TempDir dir;
    const std::string path = dir.path() + "/scores.sqlite";
    std::string failure;
    std::optional<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport, failure);
    ASSERT_TRUE(store) << failure;
    ASSERT_TRUE(store->begin());
    EXPECT_EQ(store->add(score("m1", "Anna", "anna@example.org", 300, 10)), ScoreStore::Added::New);
    EXPECT_EQ(store->add(score("m2", "Anna", "ANNA@example.org", 900, 20, "Ace")), ScoreStore::Added::New);
    EXPECT_EQ(store->add(score("m3", "Bob", "bob@example.org", 900, 15)), ScoreStore::Added::New);
    EXPECT_EQ(store->add(score("m4", "Cleo", "cleo@example.org", -5, 5)), ScoreStore::Added::New);
    EXPECT_EQ(store->add(score("m5", "Anna", "other@example.org", 100, 30)), ScoreStore::Added::New);
    // The same Message-ID, or the same message under another one, is the same mail.
    EXPECT_EQ(store->add(score("m1", "Zed", "z@example.org", 5000, 1)), ScoreStore::Added::Duplicate);
    StoredScore resent = score("m9", "Zed", "z@example.org", 5000, 1);
    resent.messageDigest = "digest-m3";
    EXPECT_EQ(store->add(resent), ScoreStore::Added::Duplicate);
    ASSERT_TRUE(store->commit());

    // Bob and Anna tie at 900: Bob's mail came first. Anna's best row shows her list name.
    const std::optional<std::vector<RankedScore>> rows = store->ranking(0);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Bob", 900}, {"Ace", 900}, {"Anna", 100}, {"Cleo", -5}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*rows)[i].place, int(i) + 1);
        EXPECT_EQ((*rows)[i].game, expected[i].first);
        EXPECT_EQ((*rows)[i].score, expected[i].second);
    }
    EXPECT_EQ(store->ranking(2)->size(), 2u);

    // A second opening, as the page writer does while an import may run: WAL, the same rows.
    std::optional<ScoreStore> reader = ScoreStore::open(path, ScoreStore::Opening::Existing, failure);
    ASSERT_TRUE(reader) << failure;
    EXPECT_EQ(reader->ranking(0)->size(), 4u);
    // While an import's transaction is open the reader goes on at once, with the committed rows.
    ASSERT_TRUE(store->begin());
    EXPECT_EQ(store->add(score("m6", "Dora", "dora@example.org", 1, 40)), ScoreStore::Added::New);
    EXPECT_EQ(reader->ranking(0)->size(), 4u);
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(reader->ranking(0)->size(), 5u);
    EXPECT_EQ(journalMode(path, ""), "delete") << "a reader needs no -shm file";
}

// A database that an earlier version left in WAL mode is turned back by the next import, its log
// checkpointed into it: from then on readers need no write access.
TEST(ScoreStore, AnImportTurnsADatabaseInWalModeBack) {
    TempDir dir;
    const std::string path = dir.path() + "/scores.sqlite";
    std::string failure;
    {
        std::optional<ScoreStore> store =
            ScoreStore::open(path, ScoreStore::Opening::CreateForImport, failure);
        ASSERT_TRUE(store) << failure;
        ASSERT_TRUE(store->begin());
        EXPECT_EQ(store->add(score("m1", "Anna", "anna@example.org", 10, 1)), ScoreStore::Added::New);
        ASSERT_TRUE(store->commit());
    }
    ASSERT_EQ(journalMode(path, "PRAGMA journal_mode = WAL"), "wal");
    std::optional<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport, failure);
    ASSERT_TRUE(store) << failure;
    EXPECT_EQ(journalMode(path, ""), "delete");
    EXPECT_EQ(store->ranking(0)->size(), 1u);
}

TEST(ScoreStore, LeavesFilesOfAnotherKindAlone) {
    TempDir dir;
    std::string failure;
    // Missing, for the page and the list: not created.
    EXPECT_FALSE(ScoreStore::open(dir.path() + "/none.sqlite", ScoreStore::Opening::Existing, failure));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none.sqlite"));
    // Some other program's database, and a newer schema.
    for (const char* sql : {"CREATE TABLE mine (x)", "PRAGMA user_version = 2"}) {
        const std::string path = dir.path() + "/other" + std::to_string(sql[0]) + ".sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        EXPECT_FALSE(ScoreStore::open(path, ScoreStore::Opening::CreateForImport, failure)) << sql;
        EXPECT_NE(failure.find("schema version 1"), std::string::npos) << failure;
    }
    // Not a database at all.
    std::ofstream(dir.path() + "/text.sqlite")
        << "just some text that is certainly no database file at all\n";
    EXPECT_FALSE(
        ScoreStore::open(dir.path() + "/text.sqlite", ScoreStore::Opening::CreateForImport, failure));
    EXPECT_NE(failure, "");
}

TEST(LeaderboardPage, EscapesEveryPlayersTextAndShowsNothingPrivate) {
    EXPECT_EQ(escapeHtml("<a href=\"x\" onclick='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    std::vector<RankedScore> rows = {
        {1, "<b>Mallory</b>", "Mallory Secret", "mallory@example.org", 900, 1797622719},
        {2, "Anna & Co", "Anna", "anna@example.org", 10, 0}};
    const std::string page = leaderboardPage(rows, 1797622719);
    EXPECT_NE(page.find("&lt;b&gt;Mallory&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("Anna &amp; Co"), std::string::npos);
    EXPECT_NE(page.find("2026-12-18"), std::string::npos);
    for (const char* absent : {"<b>", "Mallory Secret", "@example.org", "<script", "src=", "href=", "url("})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    EXPECT_NE(leaderboardPage({}, 0).find("Noch keine"), std::string::npos);
}

} // namespace
} // namespace kax
