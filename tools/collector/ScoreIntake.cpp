// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ScoreIntake.h"

#include "app/Demo.h"
#include "pgp/Armour.h"
#include "pgp/Md5.h"
#include "pgp/RunMessage.h"
#include "platform/system/Text.h"
#include "tools/collector/HighscoreReader.h"

namespace kax {

namespace {

MessageOutcome rejected(std::string reason) {
    return MessageOutcome::of(MessageOutcome::Rejected, std::move(reason));
}

// ASCII lower case, as the ranking compares mail addresses.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool samePlayer(const StoredRun& stored, const StoredScore& score) {
    return stored.game == score.game && stored.name == score.name &&
           lowered(stored.mail) == lowered(score.mail);
}

// Why the run is not the message's player's by the name in its start (the name the game put in when
// the row was named, which the message's game name must be); empty when it is, or when the run
// cannot be read (its replay refuses it then).
std::string foreignName(const std::vector<uint8_t>& run, const std::string& gameName) {
    DemoReader reader;
    if (!reader.openBytes(run, "the run")) return {};
    const std::string played = cp1252ToUtf8(reader.start().playerName);
    if (played == gameName) return {};
    return "the run is another player's: it was played as \"" + played + "\", not as \"" + gameName + "\"";
}

} // namespace

ScoreIntake::ScoreIntake(const SecretKeyOperation& key, std::vector<uint8_t> keyId, ScoreStore& store,
                         RunChecker* checker)
    : key_(key), keyId_(std::move(keyId)), store_(store), checker_(checker) {}

MessageOutcome ScoreIntake::take(std::string_view message, std::optional<std::string_view> run,
                                 const Arrival& arrival) {
    StoredScore score;
    MessageOutcome outcome = MessageOutcome::of(MessageOutcome::Imported);
    uint32_t frames = 0;
    {
        // The key's arithmetic and the database are one caller's at a time; the replay is not.
        const std::lock_guard lock(mutex_);
        if (!prepare(message, run, arrival, score, outcome)) return outcome;
    }
    if (run && checker_) {
        const RunVerdict verdict = checker_->check(score.run, score.score);
        if (verdict.busy) return MessageOutcome::of(MessageOutcome::TryLater, verdict.accepted.reason());
        if (!verdict.accepted) return rejected(verdict.accepted.reason());
        score.status = outcome.status = ScoreStatus::Verified;
        score.doubt = outcome.doubt = verdict.accepted->doubt;
        frames = verdict.accepted->frames;
    }
    const std::lock_guard lock(mutex_);
    return store(score, frames, std::move(outcome));
}

// Another message may have brought the same game while this one replayed, here or in another
// process (an import beside a server): the check and the insert are one write transaction, the
// caller's when one is open (an import's, around all its mails), else one of its own.
MessageOutcome ScoreIntake::store(const StoredScore& score, uint32_t frames, MessageOutcome outcome) {
    if (store_.inTransaction()) return checkAndAdd(score, frames, std::move(outcome));
    if (Result<> begun = store_.begin(); !begun)
        return MessageOutcome::of(MessageOutcome::StoreFailed, "cannot store the score: " + begun.reason());
    outcome = checkAndAdd(score, frames, std::move(outcome));
    if (outcome.kind == MessageOutcome::StoreFailed) {
        store_.rollback();
        return outcome;
    }
    if (Result<> committed = store_.commit(); !committed) {
        store_.rollback();
        return MessageOutcome::of(MessageOutcome::StoreFailed,
                                  "cannot store the score: " + committed.reason());
    }
    return outcome;
}

MessageOutcome ScoreIntake::checkAndAdd(const StoredScore& score, uint32_t frames, MessageOutcome outcome) {
    if (!score.run.empty() && !knownRun(score, frames, outcome)) return outcome;
    const Result<ScoreStore::Added> added = store_.add(score);
    if (!added)
        return MessageOutcome::of(MessageOutcome::StoreFailed, "cannot store the score: " + added.reason());
    if (*added == ScoreStore::Added::Duplicate) outcome.kind = MessageOutcome::Duplicate;
    return outcome;
}

// Decrypts the message and opens the run into score; false when outcome is final already (a
// refusal, a duplicate, a database failure).
bool ScoreIntake::prepare(std::string_view message, std::optional<std::string_view> run,
                          const Arrival& arrival, StoredScore& score, MessageOutcome& outcome) {
    const Result<std::vector<uint8_t>> binary = dearmourMessage(message);
    if (!binary) {
        outcome = rejected(binary.reason());
        return false;
    }
    const Result<std::vector<uint8_t>> body = decryptHighscoreMessage(*binary, key_, keyId_);
    if (!body) {
        outcome = rejected(body.reason());
        return false;
    }
    Result<HighscoreFieldsRead> fields = readHighscoreFields(*body);
    if (!fields) {
        outcome = rejected(fields.reason());
        return false;
    }

    score.messageDigest = hexText(Md5::of(*binary));
    score.messageKey = arrival.messageId.empty() ? "md5:" + score.messageDigest : arrival.messageId;
    score.received = arrival.received;
    score.sender = arrival.sender;
    score.game = outcome.game = std::move(fields->game);
    score.name = outcome.name = std::move(fields->name);
    score.mail = outcome.mail = std::move(fields->mail);
    score.score = outcome.score = fields->score;

    // A mail read again (a Maildir is imported whole each time) is not replayed again.
    const Result<ScoreStore::Known> known = store_.contains(score.messageKey, score.messageDigest);
    if (!known) {
        outcome =
            MessageOutcome::of(MessageOutcome::StoreFailed, "cannot read the database: " + known.reason());
        return false;
    }
    if (*known == ScoreStore::Known::Yes) {
        outcome.kind = MessageOutcome::Duplicate;
        return false;
    }
    if (!run) {
        outcome.reason = "no run came with it";
        return true;
    }
    Result<std::vector<uint8_t>> opened =
        openRun(*run, keyId_, [this](std::span<const uint8_t> number) { return key_.decrypt(number); });
    if (!opened) {
        outcome = rejected(opened.reason());
        return false;
    }
    if (!checker_) outcome.reason = "its run was not replayed (no archive given)";
    score.run = std::move(*opened);
    if (const std::string foreign = foreignName(score.run, score.game); !foreign.empty()) {
        outcome = rejected(foreign);
        return false;
    }
    return knownRun(score, 0, outcome);
}

// A game is one player's: a run whose inputs (its seed and its frames up to the one its game ended
// in, app/Demo.h's demoInputs) are stored already is refused when they came from another player,
// and is a duplicate when they came from the same one. Runs of the same game end with the same
// score, so only those are compared.
bool ScoreIntake::knownRun(const StoredScore& score, uint32_t frames, MessageOutcome& outcome) {
    Result<std::vector<StoredRun>> stored = store_.runsScoring(score.score);
    if (!stored) {
        outcome =
            MessageOutcome::of(MessageOutcome::StoreFailed, "cannot read the database: " + stored.reason());
        return false;
    }
    const std::vector<uint8_t> inputs = demoInputs(score.run, frames);
    for (const StoredRun& earlier : *stored) {
        if (demoInputs(earlier.run, frames) != inputs) continue;
        if (samePlayer(earlier, score)) {
            outcome.kind = MessageOutcome::Duplicate;
        } else {
            outcome = rejected("the run is another player's: its game is stored already for them");
        }
        return false;
    }
    return true;
}

std::optional<int> ScoreIntake::placeOf(const MessageOutcome& outcome) {
    const std::lock_guard lock(mutex_);
    const Result<std::vector<RankedScore>> rows = store_.ranking(0);
    if (!rows) return std::nullopt;
    for (const RankedScore& row : *rows)
        if (row.name == outcome.name && lowered(row.mail) == lowered(outcome.mail)) return row.place;
    return 0;
}

} // namespace kax
