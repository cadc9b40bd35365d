// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ScoreIntake.h"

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

} // namespace

ScoreIntake::ScoreIntake(const SecretKeyOperation& key, std::vector<uint8_t> keyId, ScoreStore& store,
                         RunChecker* checker)
    : key_(key), keyId_(std::move(keyId)), store_(store), checker_(checker) {}

MessageOutcome ScoreIntake::take(std::string_view message, std::optional<std::string_view> run,
                                 const Arrival& arrival) {
    StoredScore score;
    MessageOutcome outcome = MessageOutcome::of(MessageOutcome::Imported);
    {
        // The key's arithmetic and the database are one caller's at a time; the replay is not.
        const std::lock_guard lock(mutex_);
        if (!prepare(message, run, arrival, score, outcome)) return outcome;
    }
    if (run && checker_) {
        const RunVerdict verdict = checker_->check(score.run, score.score);
        if (verdict.busy) return MessageOutcome::of(MessageOutcome::TryLater, verdict.reason);
        if (!verdict.accepted) return rejected(verdict.reason);
        score.status = outcome.status = ScoreStatus::Verified;
        score.doubt = outcome.doubt = verdict.doubt;
    }
    const std::lock_guard lock(mutex_);
    switch (store_.add(score)) {
    case ScoreStore::Added::New:
        return outcome;
    case ScoreStore::Added::Duplicate:
        outcome.kind = MessageOutcome::Duplicate;
        return outcome;
    case ScoreStore::Added::Failed:
        break;
    }
    return MessageOutcome::of(MessageOutcome::StoreFailed, "cannot store the score: " + store_.lastError());
}

// Decrypts the message and opens the run into score; false when outcome is final already (a
// refusal, a duplicate, a database failure).
bool ScoreIntake::prepare(std::string_view message, std::optional<std::string_view> run,
                          const Arrival& arrival, StoredScore& score, MessageOutcome& outcome) {
    const Result<std::vector<uint8_t>> binary = dearmourMessage(message);
    DecryptedMessage decrypted;
    HighscoreFieldsRead fields;
    if (!binary) {
        outcome = rejected(binary.reason());
    } else if (decrypted = decryptHighscoreMessage(*binary, key_, keyId_); !decrypted.failure.empty()) {
        outcome = rejected(decrypted.failure);
    } else if (fields = readHighscoreFields(decrypted.body); !fields.failure.empty()) {
        outcome = rejected(fields.failure);
    }
    if (outcome.kind == MessageOutcome::Rejected) return false;

    score.messageDigest = hexText(Md5::of(*binary));
    score.messageKey = arrival.messageId.empty() ? "md5:" + score.messageDigest : arrival.messageId;
    score.received = arrival.received;
    score.sender = arrival.sender;
    score.game = outcome.game = std::move(fields.game);
    score.name = outcome.name = std::move(fields.name);
    score.mail = outcome.mail = std::move(fields.mail);
    score.score = outcome.score = fields.score;

    // A mail read again (a Maildir is imported whole each time) is not replayed again.
    const std::optional<bool> known = store_.contains(score.messageKey, score.messageDigest);
    if (!known) {
        outcome = MessageOutcome::of(MessageOutcome::StoreFailed,
                                     "cannot read the database: " + store_.lastError());
        return false;
    }
    if (*known) {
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
    return true;
}

std::optional<int> ScoreIntake::placeOf(const MessageOutcome& outcome) {
    const std::lock_guard lock(mutex_);
    const std::optional<std::vector<RankedScore>> rows = store_.ranking(0);
    if (!rows) return std::nullopt;
    for (const RankedScore& row : *rows)
        if (row.name == outcome.name && lowered(row.mail) == lowered(outcome.mail)) return row.place;
    return 0;
}

} // namespace kax
