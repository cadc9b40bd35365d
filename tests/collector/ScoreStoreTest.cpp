// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collector's database: a mail is kept once, by its key or by its message; the ranking takes
// each player's best, ties by the earlier mail; a file of another kind is left alone. And the page
// made from the ranking.

#include "tools/collector/ScoreStore.h"

#include "app/Demo.h"
#include "table/HighscoreTable.h"
#include "tests/support/TempDir.h"
#include "tools/collector/LeaderboardPage.h"
#include "tools/collector/LeaderboardPublishing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace kax {
namespace {

// A query's value, to compare; nothing when it failed.
template <class T>
std::optional<T> valueOf(const Result<T>& result) {
    return result ? std::optional<T>(*result) : std::nullopt;
}

// Builds a row whose fields follow from a few arguments: the digest is made from the key, so rows
// with different keys never collide by digest unless a test overwrites it, and an empty game
// stands for "same as name".
StoredScore score(const std::string& key, const std::string& name, const std::string& mail, int32_t points,
                  int64_t received, const std::string& game = "",
                  ScoreStatus status = ScoreStatus::Verified) {
    StoredScore row;
    row.messageKey = key;
    row.messageDigest = "digest-" + key;
    row.received = received;
    row.sender = "sender@example.org";
    row.game = game.empty() ? name : game;
    row.name = name;
    row.mail = mail;
    row.score = points;
    row.status = status;
    // Only a verified row gets a run. Its last byte is the score modulo 256, so a test can tell
    // whose run it reads back: 500 gives 244 (0xF4), 300 gives 44 (0x2C).
    if (status == ScoreStatus::Verified) row.run = {'r', 'u', 'n', uint8_t(points)};
    return row;
}

// Builds a ranking row without a store, for the page tests. Name and mail are fixed texts that
// must not turn up in the page; only the game name is meant to be seen.
RankedScore ranked(int place, const std::string& game, int32_t points, int64_t received) {
    RankedScore row;
    row.place = place;
    row.game = game;
    row.name = "Hidden Person";
    row.mail = "mallory@example.org";
    row.score = points;
    row.received = received;
    return row;
}

// The journal mode of a database file, after running sql on it (nothing for an empty text).
std::string journalMode(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, sql.empty() ? "PRAGMA journal_mode" : sql.c_str(), -1, &query, nullptr);
    // The text belongs to the statement and the error message to the connection, so either is
    // copied into the string before both are released below.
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
    Result<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    ASSERT_TRUE(store->begin());
    EXPECT_EQ(valueOf(store->add(score("m1", "Anna", "anna@example.org", 300, 10))), ScoreStore::Added::New);
    // The same player as m1, since the address differs only in case. This 900 therefore replaces
    // the 300 in the ranking, and the row brings its own game name, Ace, along.
    EXPECT_EQ(valueOf(store->add(score("m2", "Anna", "ANNA@example.org", 900, 20, "Ace"))),
              ScoreStore::Added::New);
    // Added after Ace's 900 but received earlier (15 against 20), so the tie is seen to be decided
    // by the time received and not by the order of adding.
    EXPECT_EQ(valueOf(store->add(score("m3", "Bob", "bob@example.org", 900, 15))), ScoreStore::Added::New);
    EXPECT_EQ(valueOf(store->add(score("m4", "Cleo", "cleo@example.org", -5, 5))), ScoreStore::Added::New);
    // The same name with another address counts as another player, which is why Anna appears in
    // the ranking beside Ace.
    EXPECT_EQ(valueOf(store->add(score("m5", "Anna", "other@example.org", 100, 30))), ScoreStore::Added::New);
    // The same Message-ID, or the same message under another one, is the same mail.
    EXPECT_EQ(valueOf(store->add(score("m1", "Zed", "z@example.org", 5000, 1))),
              ScoreStore::Added::Duplicate);
    // A fresh key with the digest of m3 singles out the match by message. Had either of Zed's
    // mails been stored, his 5000 would lead the ranking below.
    StoredScore resent = score("m9", "Zed", "z@example.org", 5000, 1);
    resent.messageDigest = "digest-m3";
    EXPECT_EQ(valueOf(store->add(resent)), ScoreStore::Added::Duplicate);
    ASSERT_TRUE(store->commit());

    // Bob and Anna tie at 900: Bob's mail came first. Anna's best row shows her list name.
    const Result<std::vector<RankedScore>> rows = store->ranking(0);
    // A limit of 0 means all players; the limit of 2 further down cuts the same list to its first
    // two rows.
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);
    // Six mails became four rows: m1 gives way to m2, and the two of Zed were turned away. A score
    // below zero is ranked like the others.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Bob", 900}, {"Ace", 900}, {"Anna", 100}, {"Cleo", -5}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*rows)[i].place, int(i) + 1);
        EXPECT_EQ((*rows)[i].game, expected[i].first);
        EXPECT_EQ((*rows)[i].score, expected[i].second);
    }
    EXPECT_EQ(store->ranking(2)->size(), 2u);

    // A second opening, as the page writer does while an import may run: the same rows.
    Result<ScoreStore> reader = ScoreStore::open(path, ScoreStore::Opening::Existing);
    ASSERT_TRUE(reader) << reader.reason();
    EXPECT_EQ(reader->ranking(0)->size(), 4u);
    // While an import's transaction is open the reader goes on at once, with the committed rows.
    ASSERT_TRUE(store->begin());
    EXPECT_EQ(valueOf(store->add(score("m6", "Dora", "dora@example.org", 1, 40))), ScoreStore::Added::New);
    // Dora's row is written but not committed, so this other connection still counts four. With a
    // rollback journal, SQLite lets readers continue beside a writer until the commit itself needs
    // the file alone.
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
    {
        // The inner scope ends this store before journalMode changes the file through a connection
        // of its own.
        Result<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
        ASSERT_TRUE(store) << store.reason();
        ASSERT_TRUE(store->begin());
        EXPECT_EQ(valueOf(store->add(score("m1", "Anna", "anna@example.org", 10, 1))),
                  ScoreStore::Added::New);
        ASSERT_TRUE(store->commit());
    }
    // WAL mode is recorded in the database file, so it outlasts the connection that set it and is
    // what the next opening finds.
    ASSERT_EQ(journalMode(path, "PRAGMA journal_mode = WAL"), "wal");
    Result<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    // Asked through a separate connection while the store is still open: the mode was changed in
    // the file itself, not just for the store's own connection.
    EXPECT_EQ(journalMode(path, ""), "delete");
    EXPECT_EQ(store->ranking(0)->size(), 1u);
}

TEST(ScoreStore, RanksVerifiedScoresAndKeepsTheirRuns) {
    TempDir dir;
    const std::string path = dir.path() + "/scores.sqlite";
    Result<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    ASSERT_TRUE(store->begin());
    // The status stays Verified; the doubt is a separate text. That is why this row appears in
    // both the Verified and the Doubtful ranking below.
    StoredScore doubtful = score("m2", "Bot", "bot@example.org", 800, 20);
    doubtful.doubt = "the pointer lands on its targets at once";
    for (const StoredScore& row :
         {score("m1", "Anna", "anna@example.org", 500, 10),
          score("m3", "Typist", "t@example.org", 9000, 30, "", ScoreStatus::Unverified),
          score("m4", "Anna", "anna@example.org", 700, 40, "", ScoreStatus::Unverified), doubtful})
        ASSERT_EQ(valueOf(store->add(row)), ScoreStore::Added::New);
    // Either argument is enough for a match: first only the key is known, then only the digest.
    // The rows are not committed yet, but the connection that wrote them sees them.
    EXPECT_EQ(valueOf(store->contains("m1", "none")), ScoreStore::Known::Yes);
    EXPECT_EQ(valueOf(store->contains("none", "digest-m3")), ScoreStore::Known::Yes);
    EXPECT_EQ(valueOf(store->contains("m9", "digest-m9")), ScoreStore::Known::No);
    ASSERT_TRUE(store->commit());

    // Doubtful runs stay ranked; unverified scores only when asked for, each player's best.
    auto games = [&](RankingRows which) {
        std::vector<std::pair<std::string, int32_t>> out;
        const Result<std::vector<RankedScore>> rows = store->ranking(0, which);
        for (const RankedScore& row : *rows) out.emplace_back(row.game, row.score);
        return out;
    };
    using Rows = std::vector<std::pair<std::string, int32_t>>;
    // Anna's unverified 700 does not hide her verified 500: the rows are filtered first, and the
    // best is taken from what remains.
    EXPECT_EQ(games(RankingRows::Verified), (Rows{{"Bot", 800}, {"Anna", 500}}));
    // With unverified rows let in, Anna's best becomes the 700, and still she has one row only.
    EXPECT_EQ(games(RankingRows::WithUnverified), (Rows{{"Typist", 9000}, {"Bot", 800}, {"Anna", 700}}));
    EXPECT_EQ(games(RankingRows::Doubtful), (Rows{{"Bot", 800}}));
    const std::vector<RankedScore> rows = *store->ranking(0);
    EXPECT_EQ(rows[0].doubt, doubtful.doubt);
    EXPECT_TRUE(rows[1].hasRun);
    // The expected last byte is 500 modulo 256, which is 244, as the helper stored it. The run is
    // fetched by the row's id; the ranking itself only tells that there is one.
    EXPECT_EQ(*store->run(rows[1].id), (std::vector<uint8_t>{'r', 'u', 'n', uint8_t(500)}));
    // Typist's 9000 leads this ranking, so the front row is the unverified one. It is copied, as
    // the vector is a temporary.
    const RankedScore typist = store->ranking(0, RankingRows::WithUnverified)->front();
    EXPECT_EQ(typist.status, ScoreStatus::Unverified);
    EXPECT_FALSE(typist.hasRun);
    // A score without a run is no error: the call succeeds and gives an empty vector.
    EXPECT_TRUE(store->run(typist.id)->empty());
}

// A database of the first schema (scores without runs) is brought up to date by an import, its
// scores unverified; the page and the list leave it as it is.
TEST(ScoreStore, BringsTheFirstSchemaUpToDate) {
    TempDir dir;
    const std::string path = dir.path() + "/old.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE scores (id INTEGER PRIMARY KEY, message_key TEXT NOT NULL UNIQUE, "
                     "message_md5 TEXT NOT NULL UNIQUE, received INTEGER NOT NULL, sender TEXT NOT NULL, "
                     "game_name TEXT NOT NULL, player_name TEXT NOT NULL, player_mail TEXT NOT NULL, "
                     "score INTEGER NOT NULL); PRAGMA user_version = 1; INSERT INTO scores VALUES "
                     "(1, 'k', 'd', 5, 's', 'Old', 'Old', 'old@example.org', 42)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const Result<ScoreStore> old = ScoreStore::open(path, ScoreStore::Opening::Existing);
    // Opening for reading refuses the old schema instead of changing it, and the reason names the
    // remedy.
    EXPECT_FALSE(old);
    EXPECT_NE(old.reason().find("an import brings it up to date"), std::string::npos) << old.reason();
    Result<ScoreStore> store = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    // The carried-over score has no run to prove it, so it is missing from the default ranking and
    // shows only when unverified rows are asked for.
    EXPECT_TRUE(store->ranking(0)->empty());
    const std::vector<RankedScore> rows = *store->ranking(0, RankingRows::WithUnverified);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 42);
    EXPECT_EQ(rows[0].status, ScoreStatus::Unverified);
    // The same kind of opening that was refused above now succeeds, so the new schema is in the
    // file and not only in the importing store.
    const Result<ScoreStore> upgraded = ScoreStore::open(path, ScoreStore::Opening::Existing);
    EXPECT_TRUE(upgraded) << upgraded.reason();
}

TEST(ScoreStore, LeavesFilesOfAnotherKindAlone) {
    TempDir dir;
    // Missing, for the page and the list: not created.
    EXPECT_FALSE(ScoreStore::open(dir.path() + "/none.sqlite", ScoreStore::Opening::Existing));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none.sqlite"));
    // Some other program's database, and a newer schema.
    for (const char* sql : {"CREATE TABLE mine (x)", "PRAGMA user_version = 3"}) {
        // The first letter's character code keeps the two files apart: 'C' gives other67.sqlite
        // and 'P' gives other80.sqlite.
        const std::string path = dir.path() + "/other" + std::to_string(sql[0]) + ".sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Even the opening that may create and upgrade must refuse both. The first file has a
        // table but still user_version 0, so that number alone does not make a file a new, empty
        // database.
        const Result<ScoreStore> other = ScoreStore::open(path, ScoreStore::Opening::CreateForImport);
        EXPECT_FALSE(other) << sql;
        EXPECT_NE(other.reason().find("schema version 2"), std::string::npos) << other.reason();
    }
    // Not a database at all.
    std::ofstream(dir.path() + "/text.sqlite")
        << "just some text that is certainly no database file at all\n";
    // SQLite reads the header only when the file is first accessed, so a bare sqlite3_open would
    // accept this text. The store has to find out before open returns.
    const Result<ScoreStore> text =
        ScoreStore::open(dir.path() + "/text.sqlite", ScoreStore::Opening::CreateForImport);
    EXPECT_FALSE(text);
    EXPECT_NE(text.reason(), "");
}

TEST(LeaderboardPage, EscapesEveryPlayersTextAndShowsNothingPrivate) {
    // An ampersand is escaped even where it already begins an entity, so "&amp;" becomes
    // "&amp;amp;" and the browser shows just what the player typed. Both kinds of quotes are
    // covered, for use inside attributes.
    EXPECT_EQ(escapeHtml("<a href=\"x\" onclick='y'>&amp;</a>"),
              "&lt;a href=&quot;x&quot; onclick=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    std::vector<RankedScore> rows = {ranked(1, "<b>M</b>", 900, 1797622719), ranked(2, "Anna & Co", 10, 0)};
    const std::string page = leaderboardPage(rows, 1797622719);
    EXPECT_NE(page.find("&lt;b&gt;M&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("Anna &amp; Co"), std::string::npos);
    // 1797622719 seconds after the start of 1970 is 19:38:39 UTC on this day.
    EXPECT_NE(page.find("2026-12-18"), std::string::npos);
    // The markup in this list would come from an unescaped name or from something loaded or
    // linked. Links do belong to rows with a run, as the publishing test shows, but these rows
    // have none.
    for (const char* absent : {"<b>", "Hidden Person", "@example.org", "<script", "src=", "href=", "url("})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    EXPECT_NE(leaderboardPage({}, 0).find("Noch keine"), std::string::npos);
    EXPECT_NE(leaderboardPage({}, 0, PageLanguage::English).find("No highscores yet."), std::string::npos);
    // The table's ten characters, however many bytes each takes.
    EXPECT_EQ(tableName("Zo\xC3\xAB und ihre Freunde"), "Zo\xC3\xAB und ih");
    EXPECT_EQ(tableName("short"), "short");
}

TEST(LeaderboardPage, PublishesTheVerifiedRunsBesideThePageTheLeadersAsChampion) {
    TempDir dir;
    Result<ScoreStore> store =
        ScoreStore::open(dir.path() + "/scores.sqlite", ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    ASSERT_TRUE(store->begin());
    for (const StoredScore& row :
         {score("m1", "Anna", "a@example.org", 500, 10),
          score("m2", "Typist", "t@example.org", 9000, 20, "", ScoreStatus::Unverified),
          score("m3", "Bob", "b@example.org", 300, 30)})
        ASSERT_EQ(valueOf(store->add(row)), ScoreStore::Added::New);
    ASSERT_TRUE(store->commit());
    // Unverified scores are included on purpose, giving Typist 9000, Anna 500 and Bob 300 as rows
    // 0 to 2. Publishing has to pass over row 0 when it picks the champion.
    const std::vector<RankedScore> rows = *store->ranking(0, RankingRows::WithUnverified);
    const std::string www = dir.path() + "/www";
    std::filesystem::create_directories(www);
    const Result<> published =
        publishLeaderboard(*store, rows, www + "/index.html", PageLanguage::English, 0);
    ASSERT_TRUE(published) << published.reason();
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The length is given because these are raw bytes, not text. They are no real recording
    // either, and such a run is published unchanged.
    EXPECT_EQ(bytesOf(www + "/champion.dem"),
              std::string("run\xF4", 4)); // Anna's 500, not the unverified 9000
    EXPECT_EQ(bytesOf(www + "/" + runFileName(rows[1])), std::string("run\xF4", 4));
    EXPECT_EQ(bytesOf(www + "/" + runFileName(rows[2])), std::string("run\x2C", 4));
    // Without a run there is no file to write, and the page must not name one, as the last check
    // makes sure.
    EXPECT_FALSE(std::filesystem::exists(www + "/" + runFileName(rows[0])));
    const std::string page = bytesOf(www + "/index.html");
    EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(page.find("Typist <span class=\"unverified\">(unverified)</span>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"" + runFileName(rows[1]) + "\" download>watch</a>"), std::string::npos);
    EXPECT_EQ(page.find(runFileName(rows[0])), std::string::npos);
}

// A run's start holds the table its game began with, which names whoever else played on the
// player's machine: the published run has the game's default table there instead, and the rest of
// its start and its frames as they came.
TEST(LeaderboardPage, PublishesRunsWithTheGamesDefaultTable) {
    // Stands for the table on the player's machine, with one foreign name in it that must not
    // reach the published files.
    HighscoreTable theirs;
    theirs.entry(9).setName("Neighbour");
    theirs.confirmEntry(9);
    DemoStart start;
    start.seed = 4711;
    start.colourDepth = 32;
    start.gameKeys = {'Q', 'W', 'E'};
    const auto rows = theirs.rawBytes();
    start.highscoreRows.assign(rows.begin(), rows.end());
    start.beginsInGame = true;
    start.playerName = "Anna";
    start.language = DemoLanguageEnglish;
    DemoWriter writer;
    // The writer is used in a fixed order: the start first, then the events of each frame closed
    // by endFrame, and close before the bytes are taken.
    writer.openInMemory(start);
    writer.event({WindowEvent::MouseMove, 0, 0, 100, 200});
    writer.endFrame(16);
    writer.event({WindowEvent::MouseButtonDown, 0, 0, 100, 200});
    writer.endFrame(17);
    writer.close();
    StoredScore anna = score("m1", "Anna", "a@example.org", 500, 10);
    // Replaces the helper's four bytes with a true recording, since the table can only be
    // exchanged in a run that can be read.
    anna.run = writer.bytes();

    TempDir dir;
    Result<ScoreStore> store =
        ScoreStore::open(dir.path() + "/scores.sqlite", ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(store) << store.reason();
    ASSERT_TRUE(store->begin());
    ASSERT_EQ(valueOf(store->add(anna)), ScoreStore::Added::New);
    ASSERT_TRUE(store->commit());
    const std::vector<RankedScore> ranking = *store->ranking(0);
    ASSERT_TRUE(publishLeaderboard(*store, ranking, dir.path() + "/index.html", PageLanguage::German, 0));
    // The table is exchanged in what goes out, never in the stored run, so the evidence for a
    // score stays complete.
    EXPECT_EQ(*store->run(ranking[0].id), anna.run) << "the database keeps the run as it came";
    // The files beside the page are what the server hands out too.
    const std::vector<uint8_t> bytes = *publishedRun(*store, ranking[0]);
    // Anna is the only verified player and so also the champion: both files must hold the same
    // cleaned bytes.
    for (const std::string& file : {runFileName(ranking[0]), std::string(LeaderboardChampionFile)}) {
        std::ifstream in(dir.path() + "/" + file, std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << file;
    }
    DemoReader published;
    ASSERT_TRUE(published.openBytes(bytes, "the published run"));
    const auto defaults = HighscoreTable().rawBytes();
    EXPECT_EQ(published.start().highscoreRows, std::vector<uint8_t>(defaults.begin(), defaults.end()));
    // Putting the sender's rows back into a copy lets one comparison cover every other field of
    // the start, such as the seed, keys and player name.
    DemoStart unchanged = published.start();
    unchanged.highscoreRows = start.highscoreRows;
    EXPECT_EQ(unchanged, start);
    EXPECT_EQ(demoInputs(bytes), demoInputs(anna.run)) << "the same frames";
    const std::string neighbour = "Neighbour";
    // Searches the whole recording and not just the table field, so the name may not remain
    // anywhere else in it.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), neighbour.begin(), neighbour.end()), bytes.end());
}

} // namespace
} // namespace kax
