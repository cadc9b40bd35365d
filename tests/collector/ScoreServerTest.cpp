// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collector on the web, on loopback with an ephemeral port: a hundred submissions at once, each
// answered with its place while no more replays run than allowed; the refusals of bad JSON, bad
// armour, a mismatching run, an oversized, a cut-off and a slow body, and of a submission when every
// replay is busy; the page and its runs; the database intact after all of it.

#include "tools/collector/ScoreServer.h"

#include "pgp/RunMessage.h"
#include "tests/support/TempDir.h"
#include "tools/collector/HighscoreReader.h"
#include "tools/hiscore/CollectorKey.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Debian's cpp-httplib is not built with ThreadSanitizer, which so cannot see how the library's
// own code hands a connection's buffers on; what it does inside itself is left to it. The
// function's name is the sanitizer's.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so\n";
}

namespace kax {
namespace {

using Json = nlohmann::json;

// Accepts a run "score:N" for the score N; counts how many checks run at once. With a gate, each
// check waits until the gate opens.
class FakeReplay final : public RunChecker {
public:
    RunVerdict check(std::span<const uint8_t> run, int32_t score) override {
        const int now = ++active;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        {
            std::unique_lock lock(mutex);
            ++entered;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        std::this_thread::yield();
        --active;
        RunVerdict verdict;
        const std::string text(run.begin(), run.end());
        if (text == "score:" + std::to_string(score))
            verdict.accepted = AcceptedRun{};
        else
            verdict.accepted = Failure{"the replay ends with another score than " + std::to_string(score)};
        return verdict;
    }
    void waitForEntered(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered >= count; });
    }
    void setOpen(bool value) {
        const std::lock_guard lock(mutex);
        open = value;
        changed.notify_all();
    }

    std::atomic<int> active{0}, most{0};
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool open = true;
};

// A raw connection, for what a well-behaved client never sends.
class RawClient {
public:
    explicit RawClient(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Only turns a server that never answers into a failure.
        timeval never{60, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &never, sizeof never);
    }
    ~RawClient() { close(fd_); }
    bool send(const std::string& bytes) {
        return connected_ && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    void endWriting() { shutdown(fd_, SHUT_WR); }
    // Everything until the server closes the connection.
    std::string readToEnd() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;) text.append(buffer, size_t(n));
        return text;
    }

private:
    int fd_;
    bool connected_ = false;
};

class Server : public ::testing::Test {
protected:
    void SetUp() override {
        key = *generateCollectorKey(512);
        record = publicKeyRecord(key);
        operation.emplace(*SecretKeyOperation::of(key));
        ASSERT_TRUE(operation);
        db = dir.path() + "/scores.sqlite";
        Result<ScoreStore> opened = ScoreStore::open(db, ScoreStore::Opening::CreateForImport);
        ASSERT_TRUE(opened) << opened.reason();
        store = std::move(*opened);
        Result<ScoreStore> reading = ScoreStore::open(db, ScoreStore::Opening::Existing);
        ASSERT_TRUE(reading) << reading.reason();
        pages = std::move(*reading);
        std::filesystem::create_directories(dir.path() + "/web");
        std::ofstream(dir.path() + "/web/kax.html") << "<!DOCTYPE html><title>Kax</title>\n";
    }
    void start(ServerLimits limits) {
        slots = std::make_unique<ReplaySlots>(replay, limits.replays, limits.replayWait);
        intake = std::make_unique<ScoreIntake>(*operation, keyIdentifierOf(key.n), *store, slots.get());
        ServerSetup setup;
        setup.limits = limits;
        setup.staticFolder = dir.path() + "/web";
        setup.isolated = true;
        server = std::make_unique<ScoreServer>(*intake, *pages, setup);
        const Result<int> bound = server->bind("127.0.0.1", 0);
        ASSERT_TRUE(bound) << bound.reason();
        port = *bound;
        serving = std::thread([this] { server->serve(); });
    }
    void TearDown() override {
        if (server) server->stop();
        if (serving.joinable()) serving.join();
    }

    std::string submission(const std::string& game, int32_t score, const std::string& run) {
        const std::string runBytes = run.empty() ? "score:" + std::to_string(score) : run;
        const Result<std::string> message =
            composeHighscoreMessage(record, game, "Name " + game, game + "@example.org", uint32_t(score));
        const Result<std::string> sealed =
            sealRun(record, std::span(reinterpret_cast<const uint8_t*>(runBytes.data()), runBytes.size()));
        return Json{{"message", *message}, {"run", *sealed}}.dump();
    }
    // A client that waits as long as a loaded machine may take; the limit only turns "never" into
    // a failure.
    httplib::Client client() const {
        httplib::Client made("127.0.0.1", port);
        made.set_connection_timeout(std::chrono::seconds(60));
        made.set_read_timeout(std::chrono::seconds(60));
        made.set_write_timeout(std::chrono::seconds(60));
        return made;
    }
    httplib::Result post(const std::string& body) {
        return client().Post("/submit", body, "application/json");
    }

    TempDir dir;
    CollectorKey key;
    std::vector<uint8_t> record;
    std::optional<SecretKeyOperation> operation;
    std::string db;
    std::optional<ScoreStore> store, pages;
    FakeReplay replay;
    std::unique_ptr<ReplaySlots> slots;
    std::unique_ptr<ScoreIntake> intake;
    std::unique_ptr<ScoreServer> server;
    std::thread serving;
    int port = 0;
};

TEST_F(Server, AnswersAHundredSubmissionsAtOnceWithinItsReplayBound) {
    ServerLimits limits;
    limits.replays = 2;
    constexpr int Players = 100;
    std::vector<std::string> bodies;
    for (int i = 0; i < Players; ++i) bodies.push_back(submission("P" + std::to_string(i), 1000 + i, ""));
    start(limits);
    std::vector<int> statuses(Players, 0), places(Players, -1);
    std::vector<std::string> errors(Players);
    std::vector<std::thread> clients;
    for (int i = 0; i < Players; ++i)
        clients.emplace_back([&, i] {
            const httplib::Result result = post(bodies[size_t(i)]);
            if (!result) {
                errors[size_t(i)] = httplib::to_string(result.error());
                return;
            }
            statuses[size_t(i)] = result->status;
            const Json json = Json::parse(result->body, nullptr, false);
            if (json.is_object() && json.contains("place")) places[size_t(i)] = json["place"].get<int>();
        });
    for (std::thread& client : clients) client.join();
    for (int i = 0; i < Players; ++i) {
        EXPECT_EQ(statuses[size_t(i)], 200) << i << ": " << errors[size_t(i)];
        EXPECT_GE(places[size_t(i)], 1) << i;
    }
    EXPECT_LE(replay.most.load(), 2);
    EXPECT_GE(replay.most.load(), 1);

    // The same submission again is known; the best player's page and runs.
    const httplib::Result again = post(bodies[Players - 1]);
    ASSERT_TRUE(again);
    EXPECT_EQ(Json::parse(again->body), (Json{{"status", "duplicate"}, {"score", 1099}, {"place", 1}}));
    httplib::Client reader = client();
    const httplib::Result page = reader.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("P99"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    const httplib::Result champion = reader.Get("/champion.dem");
    ASSERT_TRUE(champion);
    EXPECT_EQ(champion->body, "score:1099");
    const std::vector<RankedScore> rows = *pages->ranking(0);
    ASSERT_EQ(rows.size(), size_t(Players));
    EXPECT_EQ(reader.Get(("/run-" + std::to_string(rows[5].id) + ".dem").c_str())->body, "score:1094");
    EXPECT_EQ(reader.Get("/run-999999.dem")->status, 404);
    const httplib::Result game = reader.Get("/play/kax.html");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->status, 200);
    EXPECT_EQ(game->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
}

TEST_F(Server, RefusesWhatIsNoSubmissionAndStaysWhole) {
    ServerLimits limits;
    limits.maxBodyBytes = 64 << 10;
    limits.readTimeout = std::chrono::milliseconds(300);
    // Every message is made before the server starts: composing and decrypting share the
    // arithmetic's working state, which is one thread's at a time.
    CollectorKey other = *generateCollectorKey(512);
    const std::vector<uint8_t> otherRecord = publicKeyRecord(other);
    const std::string good = submission("Good", 42, "");
    Json foreign = Json::parse(good);
    foreign["run"] = *sealRun(otherRecord, std::vector<uint8_t>{'x'});
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"no JSON", "{not json", 400, "not a JSON object"},
        {"a JSON array", "[1, 2]", 400, "not a JSON object"},
        {"deeply nested", std::string(20000, '[') + std::string(20000, ']'), 400, "not a JSON object"},
        {"no run", Json{{"message", "x"}}.dump(), 400, "no \"run\""},
        {"no armour", Json{{"message", "hello"}, {"run", "hello"}}.dump(), 422, "no PGP message"},
        {"a run for another key", foreign.dump(), 422, "another key"},
        {"a run that ends elsewhere", submission("Liar", 9000, "score:12"), 422, "another score"},
        {"oversized", Json{{"message", std::string(70 << 10, 'A')}, {"run", ""}}.dump(), 413, "larger"},
    };
    start(limits);
    for (const Case& c : cases) {
        const httplib::Result result = post(c.body);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        const Json json = Json::parse(result->body, nullptr, false);
        ASSERT_TRUE(json.is_object()) << c.what << ": " << result->body;
        EXPECT_EQ(json.value("status", ""), "rejected") << c.what;
        EXPECT_NE(json.value("reason", "").find(c.reason), std::string::npos)
            << c.what << ": " << result->body;
    }

    // A body cut off by the client's end, and a client that stops sending: each is answered or
    // dropped, and a good submission meanwhile goes through.
    RawClient cut(port);
    ASSERT_TRUE(cut.send("POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                         "Content-Length: 1000\r\n\r\n{\"message\": \"-----BEGIN"));
    cut.endWriting();
    const std::string cutAnswer = cut.readToEnd();
    EXPECT_TRUE(cutAnswer.empty() || cutAnswer.starts_with("HTTP/1.1 400")) << cutAnswer;
    RawClient slow(port);
    ASSERT_TRUE(slow.send("POST /submit HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 500\r\n\r\n{\"mess"));
    const httplib::Result meanwhile = post(good);
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->status, 200) << meanwhile->body;
    const std::string slowAnswer = slow.readToEnd(); // the server's read timeout closes it
    EXPECT_TRUE(slowAnswer.empty() || slowAnswer.starts_with("HTTP/1.1 4")) << slowAnswer;
    RawClient endless(port);
    ASSERT_TRUE(
        endless.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n"));
    EXPECT_TRUE(endless.readToEnd().starts_with("HTTP/1.1 4"));

    // Only the good one is stored, and the database is sound.
    const std::vector<RankedScore> rows = *pages->ranking(0, RankingRows::WithUnverified);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].game, "Good");
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &check, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(check, "PRAGMA integrity_check", -1, &query, nullptr);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "ok");
    sqlite3_finalize(query);
    sqlite3_close(check);
}

TEST_F(Server, SaysBusyWhenEveryReplayIsTaken) {
    ServerLimits limits;
    limits.replays = 1;
    limits.replayWait = std::chrono::milliseconds(0);
    const std::string firstBody = submission("First", 1, ""), secondBody = submission("Second", 2, "");
    start(limits);
    replay.setOpen(false);
    std::thread first([&] { EXPECT_EQ(post(firstBody)->status, 200); });
    replay.waitForEntered(1);
    const httplib::Result second = post(secondBody);
    replay.setOpen(true);
    first.join();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 503);
    EXPECT_EQ(second->get_header_value("Retry-After"), "10");
    EXPECT_EQ(Json::parse(second->body).value("status", ""), "busy");
    // Sent again once the replay is free, it goes through.
    EXPECT_EQ(post(secondBody)->status, 200);
}

// An import on the same database stores the same game for another player while a submission
// replays, and commits as that replay ends: the submission's check and insert, one transaction,
// wait for the commit, see the import's row and refuse the game. (Without the transaction the game
// was stored twice when the commit fell between the check and the insert, which no test can time.)
TEST_F(Server, ASubmissionAndAnImportAtOnceStoreOneGameOnce) {
    const std::string body = submission("Player", 500, "");
    start(ServerLimits{});
    Result<ScoreStore> import = ScoreStore::open(db, ScoreStore::Opening::CreateForImport);
    ASSERT_TRUE(import) << import.reason();
    replay.setOpen(false);
    std::thread submitted([&] {
        const httplib::Result result = post(body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422) << result->body;
        EXPECT_NE(result->body.find("its game is stored already"), std::string::npos) << result->body;
    });
    replay.waitForEntered(1);
    ASSERT_TRUE(import->begin());
    StoredScore thief;
    thief.messageKey = thief.messageDigest = "mailed";
    thief.game = thief.name = "Thief";
    thief.mail = "thief@example.org";
    thief.score = 500;
    thief.status = ScoreStatus::Verified;
    thief.run = {'s', 'c', 'o', 'r', 'e', ':', '5', '0', '0'};
    ASSERT_TRUE(import->add(thief));
    replay.setOpen(true);
    ASSERT_TRUE(import->commit());
    submitted.join();
    const std::vector<RankedScore> rows = *pages->ranking(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].game, "Thief");
}

} // namespace
} // namespace kax
