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

} // namespace

ScoreIntake::ScoreIntake(const SecretKeyOperation& key, std::vector<uint8_t> keyId, ScoreStore& store,
                         RunChecker* checker)
    : key_(key), keyId_(std::move(keyId)), store_(store), checker_(checker) {}

MessageOutcome ScoreIntake::take(std::string_view message, std::optional<std::string_view> run,
                                 const Arrival& arrival) {
    Dearmoured binary = dearmourMessage(message);
    if (binary.failure != ArmourFailureNone) return rejected(armourFailureText(binary.failure));
    DecryptedMessage decrypted = decryptHighscoreMessage(binary.bytes, key_, keyId_);
    if (!decrypted.failure.empty()) return rejected(decrypted.failure);
    HighscoreFieldsRead fields = readHighscoreFields(decrypted.body);
    if (!fields.failure.empty()) return rejected(fields.failure);

    StoredScore score;
    score.messageDigest = hexText(Md5::of(binary.bytes));
    score.messageKey = arrival.messageId.empty() ? "md5:" + score.messageDigest : arrival.messageId;
    score.received = arrival.received;
    score.sender = arrival.sender;
    score.game = std::move(fields.game);
    score.name = std::move(fields.name);
    score.mail = std::move(fields.mail);
    score.score = fields.score;
    MessageOutcome outcome = MessageOutcome::of(MessageOutcome::Imported);
    outcome.game = score.game;
    outcome.name = score.name;
    outcome.mail = score.mail;
    outcome.score = score.score;

    // A mail read again (a Maildir is imported whole each time) is not replayed again.
    const std::optional<bool> known = store_.contains(score.messageKey, score.messageDigest);
    if (!known)
        return MessageOutcome::of(MessageOutcome::StoreFailed,
                                  "cannot read the database: " + store_.lastError());
    if (*known) {
        outcome.kind = MessageOutcome::Duplicate;
        return outcome;
    }
    if (!run) {
        outcome.reason = "no run came with it";
    } else {
        OpenedRun opened =
            openRun(*run, keyId_, [this](std::span<const uint8_t> number) { return key_.decrypt(number); });
        if (!opened.ok()) return rejected(opened.failure);
        if (checker_) {
            const RunVerdict verdict = checker_->check(opened.run, score.score);
            if (!verdict.accepted) return rejected(verdict.reason);
            score.status = outcome.status = ScoreStatus::Verified;
            score.doubt = outcome.doubt = verdict.doubt;
        } else {
            outcome.reason = "its run was not replayed (no archive given)";
        }
        score.run = std::move(opened.run);
    }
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

} // namespace kax
