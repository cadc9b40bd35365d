// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunStore.h"

#include "app/Demo.h"
#include "platform/system/BrowserStorage.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"
#include "platform/system/SmallFile.h"
#include "platform/system/Text.h"
#include "platform/system/Threads.h"
#include "platform/system/UserFile.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace kax {
namespace {

// A row's run file within the folder of runs.
std::string fileNameOf(const HighscoreEntry& row) {
    // The name comes from the row's bytes alone, so a row that changes in any byte gets another
    // file, and identical rows share one.
    return hexText(row.bytes) + ".dem";
}

} // namespace

std::string runsFolderFor(const std::string& settingsFile) {
    if (settingsFile.empty()) return dataDirectory() + "/runs";
    // The folder replaces the file's own name: /a/b/settings gives /a/b/runs. A bare file name has
    // an empty parent and gives the relative folder runs.
    return std::filesystem::path(settingsFile).parent_path().append("runs").string();
}

RunStore::~RunStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    // The thread still writes a run it has not taken before it returns, so the join can last as
    // long as that write. Runs that failed earlier are not tried again here; that is left to
    // finish.
    if (thread_.joinable()) thread_.join();
}

std::string RunStore::fileOf(const HighscoreEntry& row) const {
    return folder_ + "/" + fileNameOf(row);
}

void RunStore::tableStarted(const HighscoreTable& table) {
    // Noted at the start because a row pushed out during the game can no longer be found in the
    // table at the end.
    for (int i = 0; i < HighscoreTableEntries; ++i) ours_.insert(fileNameOf(table.entry(i)));
}

void RunStore::rowNamed(const HighscoreTable& table, int index) {
    if (readOnly_ || ended_.empty() || index < 0 || index >= HighscoreTableEntries) return;
    const HighscoreEntry& row = table.entry(index);
    ours_.insert(fileNameOf(row));
    {
        std::lock_guard lock(mutex_);
        // A run still pending for the same row, left from a failed write, is replaced by this one.
        pending_[fileNameOf(row)] = demoWithName(ended_, row.name());
        fresh_ = true;
        // The thread starts with the first run to store. It blocks on mutex_ until this scope ends
        // and then finds fresh_ set, so it does not depend on the notification below.
        if (PlatformHasThreads && !thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    ended_.clear(); // one run, one row
    changed_.notify_all();
    if (!PlatformHasThreads) writePendingNow();
}

// Where there are no threads (the browser): written at once.
void RunStore::writePendingNow() {
    std::unique_lock lock(mutex_);
    writePending(lock);
}

void RunStore::writePending(std::unique_lock<std::mutex>& lock) {
    // The runs are moved out so that rowNamed can add others while the disk is busy. fresh_ is
    // cleared before the lock is let go: a run added during the write sets it again and gets a
    // pass of its own.
    auto jobs = std::move(pending_);
    pending_.clear();
    fresh_ = false;
    running_ = true;
    lock.unlock();
    std::map<std::string, std::vector<uint8_t>> failed;
    for (auto& [file, bytes] : jobs)
        if (!write(file, bytes)) failed.emplace(file, std::move(bytes));
    lock.lock();
    // Putting failed runs back does not set fresh_, or the thread would try a failing disk again
    // and again without sleeping.
    running_ = false;
    // A later run of the same row wins over one that failed.
    for (auto& [file, bytes] : failed) pending_.try_emplace(file, std::move(bytes));
    changed_.notify_all();
}

bool RunStore::write(const std::string& file, const std::vector<uint8_t>& bytes, bool last) {
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces an older run in one step.
    const std::string path = folder_ + "/" + file, temporary = path + ".tmp";
    const char* then = last ? "; the run is not kept" : "; the run is stored later";
    if (!makeDirectories(folder_)) {
        reportDiagnostic(folder_ + ": the folder of runs cannot be made" + then);
        return false;
    }
    const Result<std::FILE*> created = createUserFile(temporary);
    std::string reason = created.reason();
    if (created) {
        std::FILE* out = *created;
        // The order matters: fflush hands the buffer to the system and fsync brings it to the
        // disk, both before the rename gives the file its final name.
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
                       std::fflush(out) == 0 && fsync(fileno(out)) == 0;
        // fclose stands on the left so that the file is closed even when writing failed; its own
        // failure counts too.
        written = std::fclose(out) == 0 && written;
        if (written && std::rename(temporary.c_str(), path.c_str()) == 0) {
            keepUserFiles();
            return true;
        }
        reason = "it cannot be written";
        std::remove(temporary.c_str());
    }
    reportDiagnostic(path + ": " + reason + then);
    return false;
}

// The thread: writes what is pending whenever a run is added, until the store goes.
void RunStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return fresh_ || stopping_; });
        // Tests fresh_ and not stopping_, so a run added just before the end is still written.
        if (!fresh_) return;
        writePending(lock);
    }
}

void RunStore::wait() {
    std::unique_lock lock(mutex_);
    // Runs that failed may remain in pending_ afterwards; waiting for it to be empty could last
    // forever.
    changed_.wait(lock, [this] { return !running_ && !fresh_; });
}

bool RunStore::finish(const std::vector<HighscoreTable>& tables) {
    if (readOnly_) return true;
    std::map<std::string, std::vector<uint8_t>> left;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !running_ && !fresh_; });
        left = std::move(pending_);
        pending_.clear();
    }
    bool all = true;
    // write stands before all, so one failure does not keep the remaining runs from being tried.
    for (const auto& [file, bytes] : left) all = write(file, bytes, true) && all;
    std::set<std::string> kept;
    for (const HighscoreTable& table : tables)
        for (int i = 0; i < HighscoreTableEntries; ++i) kept.insert(fileNameOf(table.entry(i)));
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        // If the game started with rows A and B, and its new row C pushed out B, ours_ holds A, B
        // and C but kept only A and C, so B's file goes.
        if (ours_.contains(name) && !kept.contains(name)) std::filesystem::remove(entry.path(), error);
    }
    return all;
}

std::vector<uint8_t> RunStore::runOf(const HighscoreEntry& row) const {
    const SmallFile file = readSmallFile(fileOf(row), DemoMaxBytes);
    if (file.status != SmallFileStatus::Read) return {};
    return {file.bytes.begin(), file.bytes.end()};
}

std::optional<RowRun> RunStore::bestOwnRow(const HighscoreTable& table) const {
    std::optional<RowRun> best;
    for (int i = 0; i < HighscoreTableEntries; ++i) {
        const HighscoreEntry& row = table.entry(i);
        if (row.checksum() != HighscoreTable::entryChecksum(row)) continue;
        // Only a lower score is skipped before its file is read, so of two equal scores with runs
        // the later row wins. As unsigned, a score of -1 counts as 4294967295.
        if (best && uint32_t(row.score()) < uint32_t(best->row.score())) continue;
        std::vector<uint8_t> run = runOf(row);
        // A row without a run leaves best alone, so a higher score with no run does not hide a
        // lower one that has its run.
        if (!run.empty()) best = RowRun{row, std::move(run)};
    }
    return best;
}

} // namespace kax
