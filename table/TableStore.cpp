// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/TableStore.h"

#include "platform/system/Threads.h"

#include <algorithm>
#include <cstring>

namespace kax {

namespace {

std::vector<HighscoreEntry> entriesOf(const std::array<uint8_t, HighscoreTableSize>& raw) {
    std::vector<HighscoreEntry> entries(HighscoreTableEntries);
    for (size_t k = 0; k < entries.size(); ++k)
        std::memcpy(entries[k].bytes.data(), raw.data() + k * HighscoreEntrySize, HighscoreEntrySize);
    return entries;
}

// The rows of now that base does not hold (each copy counts).
std::vector<HighscoreEntry> gained(const std::array<uint8_t, HighscoreTableSize>& now,
                                   const std::array<uint8_t, HighscoreTableSize>& base) {
    std::vector<HighscoreEntry> old = entriesOf(base), rows;
    for (const HighscoreEntry& row : entriesOf(now)) {
        auto held = std::find_if(old.begin(), old.end(),
                                 [&](const HighscoreEntry& e) { return e.bytes == row.bytes; });
        if (held != old.end())
            old.erase(held);
        else
            rows.push_back(row);
    }
    return rows;
}

} // namespace

TableStore::TableStore(SettingsStore& store, Settings& settings) : store_(store), settings_(settings) {}

TableStore::~TableStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<TableStore::Job> TableStore::jobFor(const HighscoreTable& table) {
    if (store_.readOnly()) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (!base_) {
        // What the game started with: the stored table, or the defaults where none was stored.
        HighscoreTable loaded;
        loaded.setRawBytes(settings_.highscoreRows);
        base_ = loaded.rawBytes();
    }
    Job job{store_, table.rawBytes(), {}};
    job.rows = gained(job.table, *base_);
    if (job.rows.empty()) return std::nullopt;
    return job;
}

std::optional<TableStore::Rows> TableStore::merge(Job& job) {
    Rows merged{};
    const bool stored = job.store.modify([&](RegistrySection& section) {
        HighscoreTable table; // the defaults, unless the file holds a table
        if (const RegistryValue* held = section.find(SettingsValueHighscores)) table.setRawBytes(held->data);
        for (const HighscoreEntry& row : job.rows) table.mergeRow(row);
        merged = table.rawBytes();
        section.set(SettingsStore::binary(SettingsValueHighscores, merged.data(), merged.size()));
    });
    if (!stored) return std::nullopt;
    return merged;
}

void TableStore::finished(const Job& job, const std::optional<Rows>& merged) {
    if (!merged) return; // the store said why; the rows stay to be stored
    base_ = job.table;
    stored_ = merged;
}

void TableStore::takeResults() {
    std::lock_guard lock(mutex_);
    if (stored_) settings_.highscoreRows.assign(stored_->begin(), stored_->end());
    stored_.reset();
}

void TableStore::storeLater(const HighscoreTable& table) {
    if (!PlatformHasThreads) { // the browser's own storage write does not hold up the frame
        storeNow(table);
        return;
    }
    takeResults();
    std::optional<Job> job = jobFor(table);
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

bool TableStore::storeNow(const HighscoreTable& table) {
    wait();
    std::optional<Job> job = jobFor(table);
    if (!job) return true;
    const std::optional<Rows> merged = merge(*job);
    {
        std::lock_guard lock(mutex_);
        finished(*job, merged);
    }
    takeResults();
    return merged.has_value();
}

void TableStore::wait() {
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_ && !running_; });
    }
    takeResults();
}

void TableStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;
        Job job = std::move(*waiting_);
        waiting_.reset();
        // What the last store put in counts only now that it is done: a row that a store still
        // running when this one was asked for was writing would otherwise go in twice.
        job.rows = gained(job.table, *base_);
        if (job.rows.empty()) {
            changed_.notify_all();
            continue;
        }
        running_ = true;
        lock.unlock();
        const std::optional<Rows> merged = merge(job);
        lock.lock();
        running_ = false;
        finished(job, merged);
        changed_.notify_all();
    }
}

} // namespace kax
