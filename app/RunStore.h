// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs of the table's rows, one file a row, in a folder of runs beside the settings (the
// player's own: $XDG_DATA_HOME/kax/runs/; with --settings FILE: runs/ beside FILE). A row's file is
// named by the row's 20 bytes in hexadecimal with ".dem". The run of a game that ended with a score
// is handed over; once the name of the row the score was placed in is confirmed it becomes that
// row's run, with the name in it, and is written on a thread of its own so that no frame waits for
// the disk. A failed write is said on standard error and tried again with the next store, at the
// latest at the end of the game. At the end the files of this game's rows (the table it started with
// and the rows it named) that are no longer in the table go; other files stay, such as the runs of
// another settings file beside the same folder of runs.
// Rows without a run (the default rows, rows from before runs were kept) stay rows.

#include "scene/Services.h"
#include "table/HighscoreEntry.h"
#include "table/HighscoreTable.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kax {

// The folder of runs that goes with a settings file; empty: the player's own.
std::string runsFolderFor(const std::string& settingsFile);

// A row and its run.
struct RowRun {
    HighscoreEntry row;
    std::vector<uint8_t> run;
};

class RunStore final : public TableRuns {
public:
    explicit RunStore(std::string folder = runsFolderFor({})) : folder_(std::move(folder)) {}
    ~RunStore() override; // waits for a write in progress
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;

    void setFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string& folder() const { return folder_; }
    // Read-only: nothing is written or removed (a replay over the player's own settings).
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // The table the game starts with: the runs of its rows are this game's to remove at the end.
    void tableStarted(const HighscoreTable& table);
    // The run of the game that just ended with its score (app/RunRecorder.h).
    void gameEnded(std::vector<uint8_t> run) { ended_ = std::move(run); }
    // Keeps the ended game's run for the named row and starts writing it; returns at once.
    void rowNamed(const HighscoreTable& table, int index) override;
    // Waits for the writes in progress, tries again what failed, and removes the runs of this
    // game's rows that are in none of the tables; true when every kept run is written.
    bool finish(const std::vector<HighscoreTable>& tables);
    // Until no write is waiting or running.
    void wait();

    // Reading, for whoever shows or sends a run.
    // The file of a row's run, whether or not there is one.
    std::string fileOf(const HighscoreEntry& row) const;
    // A row's run; empty when it has none (or its file cannot be read).
    std::vector<uint8_t> runOf(const HighscoreEntry& row) const;
    // The best row (the highest score, compared as unsigned, among rows whose checksum verifies)
    // that has a run: the player's own best. None when no row has one.
    std::optional<RowRun> bestOwnRow(const HighscoreTable& table) const;

private:
    void run();
    void writePendingNow();
    // Writes what is pending with the lock let go meanwhile; what fails stays pending for the next
    // store. lock holds mutex_.
    void writePending(std::unique_lock<std::mutex>& lock);
    // The last try (at the end) says that the run is not kept when it fails.
    bool write(const std::string& file, const std::vector<uint8_t>& bytes, bool last = false);

    std::string folder_;
    bool readOnly_ = false;
    std::vector<uint8_t> ended_; // the last game's run, until its row is named
    std::set<std::string> ours_; // the run files of the rows the game started with or named

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::vector<uint8_t>> pending_; // file name to run, until written
    bool fresh_ = false;                                  // pending_ gained a run the thread has not taken
    bool running_ = false;                                // the thread is writing
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kax
