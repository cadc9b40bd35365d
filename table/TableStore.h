// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stores the highscore table in the settings file while the game goes on. A store merges: under the
// file's lock it reads the table the file holds now (another game may have stored rows meanwhile),
// places the rows this game added since its last successful store and writes the result, so no
// game's row is lost. The write, with its fsync, runs on a thread of its own, so a frame never waits
// for the disk. The remembered table (Settings::highscoreRows) changes only when a write succeeded;
// a failed write is said on standard error and the next store, at the latest the one at shutdown,
// tries again.

#include "platform/system/SettingsStore.h"
#include "settings/Settings.h"
#include "table/HighscoreTable.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kax {

// The settings keep the table as the bytes the table is made of.
static_assert(SettingsHighscoreBytes == HighscoreTableSize);

class TableStore {
public:
    // Stores through store (honouring its read-only switch) and keeps settings.highscoreRows as the
    // file's table after the last successful store. Both are the caller's and outlive this object.
    TableStore(SettingsStore& store, Settings& settings);
    ~TableStore(); // waits for a store in progress
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;

    // Starts storing the rows table gained since the last successful store, and returns at once.
    void storeLater(const HighscoreTable& table);
    // Waits for the stores in progress, then stores on this thread what they left out; true when
    // the file holds every row table gained.
    bool storeNow(const HighscoreTable& table);
    // Until no store is waiting or running.
    void wait();

private:
    using Rows = std::array<uint8_t, HighscoreTableSize>;
    struct Job {
        SettingsStore store;
        Rows table;                       // the game's table when the store was asked for
        std::vector<HighscoreEntry> rows; // what it gained since the last successful store, taken
                                          // again when it runs (after the store before it)
    };

    std::optional<Job> jobFor(const HighscoreTable& table);
    static std::optional<Rows> merge(Job& job);
    void finished(const Job& job, const std::optional<Rows>& merged);
    void takeResults();
    void run();

    SettingsStore& store_;
    Settings& settings_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Rows> base_;   // the game's table at its last successful store (or as loaded)
    std::optional<Rows> stored_; // the file's table after a store the game has not taken yet
    std::optional<Job> waiting_; // the next store; a later request replaces it
    bool running_ = false;       // the thread is storing
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kax
