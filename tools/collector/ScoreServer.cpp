// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ScoreServer.h"

#include "tools/collector/LeaderboardPublishing.h"

#include <cstring>
#include <ctime>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

namespace kax {

namespace {

using Json = nlohmann::json;

// Connections waiting to be accepted: the library listens with a backlog of 5, past which a burst
// of clients finds its connections dropped.
constexpr int ServerListenBacklog = 256;

// The library's server with its listening socket in reach, to widen its backlog.
class Listener final : public httplib::Server {
public:
    // The library has bound svr_sock_ and listened on it by then, so this may run only after a
    // successful bind. On failure errno holds the cause, which bind() puts in its reason.
    bool widenBacklog() { return ::listen(svr_sock_, ServerListenBacklog) == 0; }
};

// The web page shows the best hundred; the database may hold any number.
constexpr int ServerPageRows = 100;
constexpr const char* RetryAfterSeconds = "10";

// A reason may carry bytes that are not valid UTF-8; dump() would throw on them by default, so
// they are replaced.
void answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
    answer(res, status, {{"status", "rejected"}, {"reason", reason}});
}

// The score message and its run from a submission's body; fails when it is not a JSON object with
// both as strings.
struct Submission {
    std::string message, run;
};
Result<Submission> submissionOf(const std::string& body) {
    // Nested values are never kept, so a deep nesting costs no memory.
    const Json json = Json::parse(
        body, [](int depth, Json::parse_event_t, Json&) { return depth <= 1; }, false);
    // With exceptions turned off, a malformed body comes back as a discarded value. A bare array
    // or string is valid JSON and is turned away here too.
    if (json.is_discarded() || !json.is_object()) return Failure{"the body is not a JSON object"};
    const auto message = json.find("message"), run = json.find("run");
    // The type is checked as well as the presence, because get<std::string>() throws on a number
    // or null.
    if (message == json.end() || !message->is_string()) return Failure{"the body has no \"message\" string"};
    if (run == json.end() || !run->is_string())
        return Failure{"the body has no \"run\" string: a score comes with the run that made it"};
    return Submission{message->get<std::string>(), run->get<std::string>()};
}

} // namespace

// With one slot and a wait of 10 seconds, a run that arrives 4 seconds before the current replay
// ends waits those 4 seconds and is then checked; if the replay has 15 seconds left, it is
// answered as busy after 10.
RunVerdict ReplaySlots::check(std::span<const uint8_t> run, int32_t score) {
    if (!slots_.try_acquire_for(wait_)) {
        return {Failure{"every replay is busy; send it again later"}, true};
    }
    // Made only once a slot is held, so the busy return above gives nothing back. The destructor
    // frees the slot on every way out, also when the inner checker throws.
    struct Release {
        std::counting_semaphore<1 << 16>& slots;
        ~Release() { slots.release(); }
    } release{slots_};
    return inner_.check(run, score);
}

ScoreServer::ScoreServer(ScoreIntake& intake, ScoreStore& pages, ServerSetup setup)
    : intake_(intake), pages_(pages), setup_(std::move(setup)), server_(std::make_unique<Listener>()) {
    // Read from the member, since the parameter has been moved from.
    const ServerLimits& limits = setup_.limits;
    server_->new_task_queue = [threads = limits.threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(limits.maxBodyBytes);
    server_->set_read_timeout(limits.readTimeout);
    server_->set_write_timeout(limits.writeTimeout);
    // The library takes whole seconds here: 5000 ms become 5, while 400 ms would become 0 and are
    // raised to 1.
    server_->set_keep_alive_timeout(std::max<time_t>(1, limits.readTimeout.count() / 1000));
    httplib::Headers headers = {{"X-Content-Type-Options", "nosniff"}};
    // The opener and embedder policies together make a page cross-origin isolated, which browsers
    // demand before they offer it SharedArrayBuffer.
    if (setup_.isolated)
        headers.insert({{"Cross-Origin-Opener-Policy", "same-origin"},
                        {"Cross-Origin-Embedder-Policy", "require-corp"},
                        {"Cross-Origin-Resource-Policy", "same-origin"}});
    server_->set_default_headers(headers);
    routes();
}

// Defined here because the header only declares httplib::Server, and the unique_ptr needs the
// complete type to delete it.
ScoreServer::~ScoreServer() = default;

// The handlers run on the pool's threads, several at once, and reach the members through this.
// Those that read pages_ take pagesMutex_; /submit does not, so a replay never holds that lock.
void ScoreServer::routes() {
    server_->Get("/", [this](const httplib::Request&, httplib::Response& res) {
        const std::lock_guard lock(pagesMutex_);
        const Result<std::vector<RankedScore>> rows = pages_.ranking(ServerPageRows);
        if (!rows) return refuse(res, 500, "cannot read the database");
        res.set_content(leaderboardPage(*rows, int64_t(std::time(nullptr)), setup_.language),
                        "text/html; charset=utf-8");
    });
    // The runs the page links: a published row's by its number, and the leader's.
    server_->Get(R"(/(?:run-(\d{1,18})|champion)\.dem)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     // The group takes part only in the run-N form, so an empty match means
                     // champion. That form must not reach stoll, which throws on empty text; 18
                     // digits at most always fit an int64_t.
                     const bool champion = req.matches[1].length() == 0;
                     const int64_t id = champion ? 0 : std::stoll(req.matches[1].str());
                     const std::lock_guard lock(pagesMutex_);
                     const Result<std::vector<RankedScore>> rows = pages_.ranking(ServerPageRows);
                     if (!rows) return refuse(res, 500, "cannot read the database");
                     for (const RankedScore& row : *rows) {
                         // Rows come best first, so the champion's run is that of the first row
                         // with a published one: if place 1 has none and place 2 has, place 2's is
                         // sent. A numbered run must be among the page's rows, or it ends in the
                         // 404.
                         if (!isPublishedRun(row) || (!champion && row.id != id)) continue;
                         const Result<std::vector<uint8_t>> run = publishedRun(pages_, row);
                         if (!run) return refuse(res, 500, "cannot read the database");
                         res.set_content(std::string(run->begin(), run->end()), "application/octet-stream");
                         return;
                     }
                     refuse(res, 404, "no such run");
                 });
    server_->Post("/submit", [this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
        // The read timeout bounds each read alone, so a client sending a little every 4 seconds
        // would never meet it; this bounds the whole body. A steady clock ignores changes of the
        // system time.
        const auto deadline = std::chrono::steady_clock::now() + setup_.limits.requestTime;
        std::string body, reason;
        // A length said beforehand is refused before anything is read.
        if (req.has_header("Content-Length") && std::strtoull(req.get_header_value("Content-Length").c_str(),
                                                              nullptr, 10) > setup_.limits.maxBodyBytes) {
            // The unread rest of the body would stand where the next request should begin, so the
            // connection is not to be reused.
            res.set_header("Connection", "close");
            return refuse(res, 413, "the body is larger than any submission");
        }
        const bool read = reader([&](const char* data, size_t size) {
            // Counts what really arrives, for bodies sent without a length. Checking before the
            // append keeps the body within the bound; one of exactly maxBodyBytes still passes.
            if (body.size() + size > setup_.limits.maxBodyBytes) {
                reason = "the body is larger than any submission";
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                reason = "the body came too slowly";
                return false;
            }
            body.append(data, size);
            return true;
        });
        if (!read) {
            res.set_header("Connection", "close");
            // An empty reason means the reading itself failed. The 413 is chosen by the opening
            // words of the text set above, so rewording that text alone would turn it into a 408.
            return refuse(res,
                          reason.empty()                             ? 400
                          : reason.starts_with("the body is larger") ? 413
                                                                     : 408,
                          reason.empty() ? "the body is cut short" : reason);
        }
        const Result<Submission> submission = submissionOf(body);
        if (!submission) return refuse(res, 400, submission.reason());
        Arrival arrival;
        // The message ID stays empty, so the message's digest names the submission.
        arrival.received = int64_t(std::time(nullptr));
        const MessageOutcome outcome = intake_.take(submission->message, submission->run, arrival);
        switch (outcome.kind) {
        case MessageOutcome::Rejected:
            return refuse(res, 422, outcome.reason);
        case MessageOutcome::TryLater:
            res.set_header("Retry-After", RetryAfterSeconds);
            return answer(res, 503, {{"status", "busy"}, {"reason", outcome.reason}});
        case MessageOutcome::StoreFailed:
            return answer(res, 500, {{"status", "error"}, {"reason", outcome.reason}});
        case MessageOutcome::Imported:
        // A client that sends the same submission again also gets a 200 with score and place.
        case MessageOutcome::Duplicate:
            break;
        }
        // The score is already stored, so a failed lookup does not fail the request: it gives
        // place 0, as for a player not in the ranking.
        const std::optional<int> place = intake_.placeOf(outcome);
        Json json = {{"status", outcome.kind == MessageOutcome::Duplicate ? "duplicate" : "verified"},
                     {"score", outcome.score},
                     {"place", place.value_or(0)}};
        if (!outcome.doubt.empty()) json["doubtful"] = outcome.doubt;
        answer(res, 200, json);
    });
    if (setup_.staticFolder) {
        server_->set_mount_point("/play", *setup_.staticFolder);
        // The nosniff header stops browsers from guessing a type, so these extensions are given
        // one.
        server_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
        server_->set_file_extension_and_mimetype_mapping("dem", "application/octet-stream");
    }
    // The library's own refusals (a body past the bound, no such page) get a body of the same kind.
    const httplib::Server::HandlerWithResponse errors = [](const httplib::Request&, httplib::Response& res) {
        // The library calls this for the handlers' own error answers too; those already have a
        // body, which must stand.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        refuse(res, res.status,
               res.status == 413   ? "the body is larger than any submission"
               : res.status == 404 ? "no such page"
                                   : "the request is refused");
        return httplib::Server::HandlerResponse::Handled;
    };
    server_->set_error_handler(errors);
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        answer(res, 500, {{"status", "error"}, {"reason", "the collector failed on this request"}});
    });
}

Result<int> ScoreServer::bind(const std::string& host, int port) {
    // Both calls are brought to one form, the port or -1. For port 0 the result is the port the
    // system picked, which the caller learns only from here.
    const int bound = port == 0                           ? server_->bind_to_any_port(host)
                      : server_->bind_to_port(host, port) ? port
                                                          : -1;
    // Listening again on a listening socket sets its backlog anew.
    if (bound > 0 && static_cast<Listener&>(*server_).widenBacklog()) return bound;
    return Failure{"cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno)};
}

// Blocks the calling thread and needs a successful bind() first; stop() therefore has to come from
// another thread.
bool ScoreServer::serve() {
    return server_->listen_after_bind();
}

void ScoreServer::stop() {
    server_->stop();
}

} // namespace kax
