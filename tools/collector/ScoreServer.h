// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collector on the web (cpp-httplib): the leaderboard page and its runs from the database, the
// browser build's files when asked, and POST /submit, which takes a score message and its run as
// JSON, replays the run as an import does and answers with the place or the reason for a refusal.
// Every request is bounded: its header (the library's 8 KiB), its body, the time to read it and
// each read and write; the replays, by a number of slots, each waited for at most a while.

#include "tools/collector/LeaderboardPage.h"
#include "tools/collector/RunCheck.h"
#include "tools/collector/ScoreIntake.h"
#include "tools/collector/ScoreStore.h"

#include <chrono>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>

namespace httplib {
class Server;
}

namespace kax {

struct ServerLimits {
    size_t maxBodyBytes = 1 << 20; // a score and its run are some 20 KB of JSON
    std::chrono::milliseconds readTimeout{5000}, writeTimeout{5000};
    std::chrono::milliseconds requestTime{20000}; // to read a whole body
    size_t threads = 8;
    std::ptrdiff_t replays = 1;                  // replays at once (a process replays one game at a time)
    std::chrono::milliseconds replayWait{10000}; // for a free replay slot, then "busy"
};

struct ServerSetup {
    PageLanguage language = PageLanguage::German;
    std::optional<std::string> staticFolder; // served under /play/
    bool isolated = false;                   // cross-origin isolation headers on every answer
    ServerLimits limits;
};

// A checker that lets at most a number of replays run at once; a replay that finds no free slot
// within the wait is not run, and the verdict says the collector is busy.
class ReplaySlots final : public RunChecker {
public:
    ReplaySlots(RunChecker& inner, std::ptrdiff_t slots, std::chrono::milliseconds wait)
        : inner_(inner), slots_(slots), wait_(wait) {}
    RunVerdict check(std::span<const uint8_t> run, int32_t score) override;

private:
    RunChecker& inner_;
    std::counting_semaphore<1 << 16> slots_;
    std::chrono::milliseconds wait_;
};

class ScoreServer {
public:
    // intake stores the submissions; pages reads the database for the pages and runs.
    ScoreServer(ScoreIntake& intake, ScoreStore& pages, ServerSetup setup);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds the address (port 0: any free one); the port bound, or the reason.
    Result<int> bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool serve();
    void stop();

private:
    void routes();

    ScoreIntake& intake_;
    ScoreStore& pages_;
    std::mutex pagesMutex_;
    ServerSetup setup_;
    std::unique_ptr<httplib::Server> server_;
};

} // namespace kax
