// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collector's database (SQLite, in rollback-journal mode so that the page and the list read it
// with read-only access and leave nothing behind): one table of accepted scores, each kept once by
// the key of its mail with the run that made it, and the ranking of every player's best score.

#include "platform/system/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace kax {

// The schema this program writes and reads (the database's user_version).
constexpr int ScoreStoreSchemaVersion = 2;

// Whether a score's run was replayed to it. An unverified score came without a run (or was
// imported without the archive to replay it) and is ranked only when asked for.
enum class ScoreStatus { Verified, Unverified };

struct StoredScore {
    std::string messageKey;    // the Message-ID, or "md5:" and the digest of the message
    std::string messageDigest; // hex MD5 of the binary message: the same message twice is one mail
    int64_t received = 0;      // seconds since 1970-01-01 UTC
    std::string sender;        // the From address, may be empty
    std::string game, name, mail;
    int32_t score = 0;
    ScoreStatus status = ScoreStatus::Unverified;
    std::string doubt;        // why the run's inputs look beyond a person; empty when they do not
    std::vector<uint8_t> run; // the demo that made the score; empty without one
};

struct RankedScore {
    int place = 0;
    std::string game, name, mail;
    int32_t score = 0;
    int64_t received = 0;
    int64_t id = 0; // the row, for its run
    ScoreStatus status = ScoreStatus::Verified;
    std::string doubt;
    bool hasRun = false;
};

// A stored score's player and run, to tell whose a run that comes again is.
struct StoredRun {
    std::string game, name, mail;
    std::vector<uint8_t> run;
};

// Which rows the ranking takes: the verified ones, with the unverified ones too, or only the
// doubtful ones (which are verified and ranked as such, only marked).
enum class RankingRows { Verified, WithUnverified, Doubtful };

class ScoreStore {
public:
    // CreateForImport opens for writing and makes the schema in a new file; Existing only reads.
    enum class Opening { CreateForImport, Existing };
    enum class Added { New, Duplicate };
    enum class Known { No, Yes };

    // Fails when the file cannot be opened or set up, or holds another schema.
    static Result<ScoreStore> open(const std::string& path, Opening opening);

    // One write transaction (around a whole import, or a server's check and insert of one score);
    // it waits for another process's to end.
    Result<> begin();
    Result<> commit();
    void rollback();
    // Whether a transaction is open on this opening (an import's).
    bool inTransaction() const;

    // Every query fails with the database's reason.
    Result<Added> add(const StoredScore& score);
    // Whether a mail of that key or that message is stored already.
    Result<Known> contains(const std::string& messageKey, const std::string& messageDigest);

    // Every player's best score (a player is a name and a mail address), best first, ties by the
    // earlier mail; at most top rows (all when top is 0).
    Result<std::vector<RankedScore>> ranking(int top, RankingRows rows = RankingRows::Verified);
    // The runs stored with scores of that many points, whatever their status.
    Result<std::vector<StoredRun>> runsScoring(int32_t score);
    // The run stored with a row; empty when it has none.
    Result<std::vector<uint8_t>> run(int64_t id);

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    explicit ScoreStore(sqlite3* db) : db_(db) {}
    bool execute(const char* sql);
    Result<> executed(const char* sql); // fails with the database's reason
    Result<> setUp(Opening opening);
    bool leaveWal();
    Result<> createSchema();
    Result<> upgrade();
    Failure lastError() const;

    std::unique_ptr<sqlite3, Close> db_;
};

} // namespace kax
