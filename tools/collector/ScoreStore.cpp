// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ScoreStore.h"

#include <sqlite3.h>

namespace kax {

namespace {

// An import waits this long for another one (a second mail arriving at once) to commit.
constexpr int ScoreStoreBusyMilliseconds = 30000;
// How long an import tries to turn a database in WAL mode back while others have it open.
constexpr int ScoreStoreLeaveWalMilliseconds = 2000;
constexpr int ScoreStoreRetryMilliseconds = 20;

constexpr const char* CreateSchema = R"(
CREATE TABLE scores (
    id INTEGER PRIMARY KEY,
    message_key TEXT NOT NULL UNIQUE,
    message_md5 TEXT NOT NULL UNIQUE,
    received INTEGER NOT NULL,
    sender TEXT NOT NULL,
    game_name TEXT NOT NULL,
    player_name TEXT NOT NULL,
    player_mail TEXT NOT NULL,
    score INTEGER NOT NULL,
    status TEXT NOT NULL DEFAULT 'unverified' CHECK (status IN ('verified', 'unverified')),
    doubt TEXT NOT NULL DEFAULT '',
    run BLOB
);
PRAGMA user_version = 2;
)";

// Each step brings the schema one version up; the scores of version 1 came without runs.
constexpr const char* SchemaUpgrades[] = {
    nullptr,
    R"(
ALTER TABLE scores ADD COLUMN status TEXT NOT NULL DEFAULT 'unverified'
    CHECK (status IN ('verified', 'unverified'));
ALTER TABLE scores ADD COLUMN doubt TEXT NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN run BLOB;
PRAGMA user_version = 2;
)",
};

constexpr const char* InsertScore = R"(
INSERT INTO scores (message_key, message_md5, received, sender, game_name, player_name, player_mail, score,
                    status, doubt, run)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING
)";

// Each player's best row among those asked for (the earliest among equal scores), then those
// ranked the same way. The filter's number: 0 verified, 1 with unverified, 2 doubtful.
constexpr const char* SelectRanking = R"(
SELECT game_name, player_name, player_mail, score, received, id, status, doubt, run IS NOT NULL FROM (
    SELECT *, row_number() OVER (PARTITION BY player_name, lower(player_mail)
                                 ORDER BY score DESC, received, id) AS nth
    FROM scores
    WHERE CASE ?1 WHEN 0 THEN status = 'verified' WHEN 1 THEN 1 ELSE status = 'verified' AND doubt <> '' END)
WHERE nth = 1 ORDER BY score DESC, received, id LIMIT ?2
)";

constexpr const char* SelectKnown = "SELECT 1 FROM scores WHERE message_key = ? OR message_md5 = ?";
constexpr const char* SelectRunsScoring =
    "SELECT game_name, player_name, player_mail, run FROM scores WHERE score = ? AND run IS NOT NULL";
constexpr const char* SelectRun = "SELECT run FROM scores WHERE id = ?";

const char* statusText(ScoreStatus status) {
    return status == ScoreStatus::Verified ? "verified" : "unverified";
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    bool bind(int index, const std::string& text) {
        return sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    bool bind(int index, int64_t value) { return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK; }
    // An empty blob binds as NULL: no run.
    bool bind(int index, const std::vector<uint8_t>& bytes) {
        return (bytes.empty() ? sqlite3_bind_null(statement_, index)
                              : sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(),
                                                    SQLITE_TRANSIENT)) == SQLITE_OK;
    }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   size_t(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// SQLite opens files lazily, so this first query is where a file that is no database shows. -1
// means failure; a new file has 0.
int userVersion(sqlite3* db) {
    Statement query(db, "PRAGMA user_version");
    return query.get() && sqlite3_step(query.get()) == SQLITE_ROW ? sqlite3_column_int(query.get(), 0) : -1;
}

int tableCount(sqlite3* db) {
    // A failure gives -1, not 0, so an unreadable schema is not mistaken for an empty database.
    Statement query(db, "SELECT count(*) FROM sqlite_schema");
    return query.get() && sqlite3_step(query.get()) == SQLITE_ROW ? sqlite3_column_int(query.get(), 0) : -1;
}

} // namespace

void ScoreStore::Close::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Result<ScoreStore> ScoreStore::open(const std::string& path, Opening opening) {
    sqlite3* db = nullptr;
    // The page and the list only read, so they also work for a user who may not write the file.
    const int flags = SQLITE_OPEN_NOFOLLOW |
                      (opening == Opening::CreateForImport ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                           : SQLITE_OPEN_READONLY);
    const int status = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    ScoreStore store(db);
    if (status != SQLITE_OK) return Failure{db ? sqlite3_errmsg(db) : sqlite3_errstr(status)};
    if (Result<> setUp = store.setUp(opening); !setUp) return Failure{setUp.reason()};
    return store;
}

Result<> ScoreStore::setUp(Opening opening) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, ScoreStoreBusyMilliseconds);
    int version = userVersion(db);
    if (version < 0) return lastError(); // not a database at all
    if (opening == Opening::CreateForImport) {
        // An imported mail is gone from the mail system once we say so: every commit reaches the disk.
        if (!leaveWal() || !execute("PRAGMA synchronous = FULL")) return lastError();
        if (version == 0)
            if (Result<> created = createSchema(); !created) return created;
    }
    if (opening == Opening::CreateForImport && version > 0 && version < ScoreStoreSchemaVersion)
        if (Result<> upgraded = upgrade(); !upgraded) return upgraded;
    if (opening == Opening::CreateForImport) version = userVersion(db);
    if (version != ScoreStoreSchemaVersion) {
        std::string failure = "not a collector database of schema version " +
                              std::to_string(ScoreStoreSchemaVersion) + " (it has " +
                              std::to_string(version) + ")";
        if (version > 0 && version < ScoreStoreSchemaVersion) failure += "; an import brings it up to date";
        return Failure{failure};
    }
    return {};
}

// The database rests in rollback-journal mode, so a reader needs nothing but a read-only descriptor
// and a shared lock: in WAL mode every reader needs the -shm file, and one who may not write the
// folder fails, while one who may leaves files of their own that lock its owner out. A file of an
// earlier version in WAL mode is turned back (its log checkpointed into it); that needs the
// database to itself, and SQLite does not wait for that on its own. Until it succeeds, imports go
// on in WAL mode.
bool ScoreStore::leaveWal() {
    for (int waited = 0;; waited += ScoreStoreRetryMilliseconds) {
        Statement mode(db_.get(), "PRAGMA journal_mode = DELETE");
        if (mode.get() && sqlite3_step(mode.get()) == SQLITE_ROW) return true;
        if (sqlite3_errcode(db_.get()) != SQLITE_BUSY) return false;
        if (waited >= ScoreStoreLeaveWalMilliseconds) return true;
        sqlite3_sleep(ScoreStoreRetryMilliseconds);
    }
}

// Another import may be making the schema at the same moment: the write lock waits for it, and
// what the file holds is looked at again under the lock.
Result<> ScoreStore::createSchema() {
    if (Result<> begun = begin(); !begun) return begun;
    if (userVersion(db_.get()) == 0 && tableCount(db_.get()) == 0 && !execute(CreateSchema)) {
        const Failure failure = lastError();
        rollback();
        return failure;
    }
    return commit();
}

// In one transaction, which another import may have run meanwhile.
Result<> ScoreStore::upgrade() {
    if (Result<> begun = begin(); !begun) return begun;
    for (int version = userVersion(db_.get()); version > 0 && version < ScoreStoreSchemaVersion; ++version)
        if (!execute(SchemaUpgrades[version])) {
            const Failure failure = lastError();
            rollback();
            return failure;
        }
    return commit();
}

bool ScoreStore::execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Result<> ScoreStore::executed(const char* sql) {
    if (!execute(sql)) return lastError();
    return {};
}

Result<> ScoreStore::begin() {
    return executed("BEGIN IMMEDIATE");
}

Result<> ScoreStore::commit() {
    return executed("COMMIT");
}

void ScoreStore::rollback() {
    execute("ROLLBACK");
}

bool ScoreStore::inTransaction() const {
    return sqlite3_get_autocommit(db_.get()) == 0;
}

Result<ScoreStore::Added> ScoreStore::add(const StoredScore& score) {
    Statement insert(db_.get(), InsertScore);
    if (!insert.get()) return lastError();
    const bool bound = insert.bind(1, score.messageKey) && insert.bind(2, score.messageDigest) &&
                       insert.bind(3, score.received) && insert.bind(4, score.sender) &&
                       insert.bind(5, score.game) && insert.bind(6, score.name) &&
                       insert.bind(7, score.mail) && insert.bind(8, int64_t(score.score)) &&
                       insert.bind(9, std::string(statusText(score.status))) &&
                       insert.bind(10, score.doubt) && insert.bind(11, score.run);
    if (!bound || sqlite3_step(insert.get()) != SQLITE_DONE) return lastError();
    return sqlite3_changes(db_.get()) == 1 ? Added::New : Added::Duplicate;
}

Result<ScoreStore::Known> ScoreStore::contains(const std::string& messageKey,
                                               const std::string& messageDigest) {
    Statement query(db_.get(), SelectKnown);
    if (!query.get() || !query.bind(1, messageKey) || !query.bind(2, messageDigest)) return lastError();
    const int status = sqlite3_step(query.get());
    if (status != SQLITE_ROW && status != SQLITE_DONE) return lastError();
    return status == SQLITE_ROW ? Known::Yes : Known::No;
}

Result<std::vector<RankedScore>> ScoreStore::ranking(int top, RankingRows which) {
    Statement query(db_.get(), SelectRanking);
    if (!query.get() || !query.bind(1, int64_t(which)) || !query.bind(2, int64_t(top > 0 ? top : -1)))
        return lastError();
    std::vector<RankedScore> rows;
    int status;
    while ((status = sqlite3_step(query.get())) == SQLITE_ROW) {
        RankedScore row;
        row.place = int(rows.size()) + 1;
        row.game = query.text(0);
        row.name = query.text(1);
        row.mail = query.text(2);
        row.score = int32_t(sqlite3_column_int64(query.get(), 3));
        row.received = sqlite3_column_int64(query.get(), 4);
        row.id = sqlite3_column_int64(query.get(), 5);
        row.status = query.text(6) == "verified" ? ScoreStatus::Verified : ScoreStatus::Unverified;
        row.doubt = query.text(7);
        row.hasRun = sqlite3_column_int(query.get(), 8) != 0;
        rows.push_back(std::move(row));
    }
    if (status != SQLITE_DONE) return lastError();
    return rows;
}

Result<std::vector<StoredRun>> ScoreStore::runsScoring(int32_t score) {
    Statement query(db_.get(), SelectRunsScoring);
    if (!query.get() || !query.bind(1, int64_t(score))) return lastError();
    std::vector<StoredRun> runs;
    int status;
    while ((status = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(query.get(), 3));
        runs.push_back({query.text(0),
                        query.text(1),
                        query.text(2),
                        {bytes, bytes + sqlite3_column_bytes(query.get(), 3)}});
    }
    if (status != SQLITE_DONE) return lastError();
    return runs;
}

Result<std::vector<uint8_t>> ScoreStore::run(int64_t id) {
    Statement query(db_.get(), SelectRun);
    if (!query.get() || !query.bind(1, id)) return lastError();
    const int status = sqlite3_step(query.get());
    if (status == SQLITE_DONE) return std::vector<uint8_t>();
    if (status != SQLITE_ROW) return lastError();
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(query.get(), 0));
    return std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(query.get(), 0));
}

Failure ScoreStore::lastError() const {
    return {sqlite3_errmsg(db_.get())};
}

} // namespace kax
