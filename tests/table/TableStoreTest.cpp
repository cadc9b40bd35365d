// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Storing the highscore table: merged with what another game stored, off the caller's thread, and
// kept for another try when the write fails.

#include "table/TableStore.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace kax {
namespace {

// One game on the settings file: its table as loaded, and its store.
struct Game {
    explicit Game(const std::string& path) : store(path), settings(loadSettings(store)) {
        table.setRawBytes(settings.highscoreRows);
    }
    // A finished game whose row was named.
    void confirm(const char* name, int32_t score) {
        const int row = table.insertScore(score);
        ASSERT_GE(row, 0);
        table.entry(row).setName(name);
        table.confirmEntry(row);
        tableStore.storeLater(table);
    }

    SettingsStore store;
    Settings settings;
    HighscoreTable table;
    TableStore tableStore{store, settings};
};

HighscoreTable storedTable(const std::string& path) {
    HighscoreTable table;
    EXPECT_TRUE(table.setRawBytes(loadSettings(SettingsStore(path)).highscoreRows));
    return table;
}

std::vector<std::string> names(const HighscoreTable& table) {
    std::vector<std::string> out;
    for (int k = HighscoreTableEntries - 1; k >= 0; --k) out.push_back(table.entry(k).name());
    return out;
}

// Both games started on the same file and confirm a row each while the other's store may be
// running: the file keeps both rows, each once, in the order of their scores.
TEST(TableStore, TwoGamesStoringAtOnceKeepBothRows) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    Game first(path), second(path);
    first.confirm("First", 700);
    second.confirm("Second", 600);
    first.confirm("Third", 550);
    first.tableStore.wait();
    second.tableStore.wait();
    const HighscoreTable stored = storedTable(path);
    EXPECT_EQ(names(stored), (std::vector<std::string>{"First", "Second", "Third", "Quobel", "Quobel",
                                                       "Quobel", "Quobel", "Quobel", "Quobel", "Quobel"}));
    EXPECT_EQ(stored.bestVerifiedScore(), 700u);
    // What each game remembers is the file's table after its own last store: with its own rows,
    // and the other's when that was stored first.
    const struct {
        const Game& game;
        std::vector<std::string> own;
    } games[] = {{first, {"First", "Third"}}, {second, {"Second"}}};
    for (const auto& [game, own] : games) {
        HighscoreTable remembered;
        ASSERT_TRUE(remembered.setRawBytes(game.settings.highscoreRows));
        const std::vector<std::string> held = names(remembered);
        for (const std::string& name : own)
            EXPECT_NE(std::find(held.begin(), held.end(), name), held.end()) << name;
    }
}

// Rows carry no time: the same name with the same score from another game, or from this one again,
// is another row. Three games one after another and two at once each keep every row they named.
TEST(TableStore, EqualRowsOfOtherGamesAreEachKept) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    for (int game = 0; game < 3; ++game) {
        Game next(path);
        next.confirm("E2E", 420);
        EXPECT_TRUE(next.tableStore.storeNow(next.table));
    }
    auto countOf = [](const HighscoreTable& table) {
        std::vector<std::string> all = names(table);
        return std::count(all.begin(), all.end(), "E2E");
    };
    EXPECT_EQ(countOf(storedTable(path)), 3);

    Game first(path), second(path);
    first.confirm("E2E", 420);
    second.confirm("E2E", 420);
    first.confirm("E2E", 420);
    first.tableStore.wait();
    second.tableStore.wait();
    EXPECT_EQ(countOf(storedTable(path)), 6);
}

// The store waits for the settings file's lock (and then for the disk) on its own thread: the
// caller goes on at once.
TEST(TableStore, AStoreDoesNotHoldUpItsCaller) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    const int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0); // another program is storing its settings
    Game game(path);
    game.confirm("Kax", 1000); // returns while the file stays locked
    EXPECT_TRUE(loadSettings(SettingsStore(path)).highscoreRows.empty());
    ::close(lock);
    game.tableStore.wait();
    EXPECT_EQ(storedTable(path).entry(9).name(), "Kax");
}

// A write that fails says which file and why; the remembered table stays as it was and the next
// store puts the row in.
TEST(TableStore, AFailedStoreIsSaidAndTriedAgain) {
    TempDir dir;
    const std::string path = dir.path() + "/settings.reg";
    Game game(path);
    const std::vector<uint8_t> remembered = game.settings.highscoreRows;
    std::filesystem::create_directory(path + ".tmp"); // in the way of the replacement file
    testing::internal::CaptureStderr();
    game.confirm("Kax", 1000);
    game.tableStore.wait();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(game.settings.highscoreRows, remembered);
    EXPECT_TRUE(loadSettings(SettingsStore(path)).highscoreRows.empty());

    std::filesystem::remove(path + ".tmp");
    EXPECT_TRUE(game.tableStore.storeNow(game.table));
    EXPECT_EQ(storedTable(path).entry(9).name(), "Kax");
    const auto table = game.table.rawBytes();
    EXPECT_EQ(game.settings.highscoreRows, std::vector<uint8_t>(table.begin(), table.end()));
}

} // namespace
} // namespace kax
