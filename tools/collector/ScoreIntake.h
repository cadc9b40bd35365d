// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a score arrives, by mail or by the web: its armoured message is decrypted with the
// collector's key and its four fields checked; its run, when one came, is opened, taken only as the
// message's player's own game, and replayed; and the score is stored once, verified when the replay
// ended with it, unverified without a run.

#include "tools/collector/RunCheck.h"
#include "tools/collector/ScoreStore.h"
#include "tools/collector/SecretKeyOperation.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

// What one message came to.
struct MessageOutcome {
    // TryLater: the replays are all busy (a server's bound); the message may come again.
    enum Kind { Imported, Duplicate, Rejected, StoreFailed, TryLater } kind = Rejected;
    std::string reason; // Rejected, StoreFailed; for an unverified one why it is
    ScoreStatus status = ScoreStatus::Unverified;
    std::string doubt;            // a verified run whose inputs look beyond a person
    std::string game, name, mail; // the fields of an imported or duplicate score
    int32_t score = 0;

    static MessageOutcome of(Kind kind, std::string reason = {}) {
        MessageOutcome outcome;
        outcome.kind = kind;
        outcome.reason = std::move(reason);
        return outcome;
    }
};

// Where and when a message came from.
struct Arrival {
    std::string messageId; // the mail's Message-ID; empty: the message's digest names it
    int64_t received = 0;  // seconds since 1970-01-01 UTC
    std::string sender;    // the From address, may be empty
};

class ScoreIntake {
public:
    // Without a checker runs are kept unreplayed and their scores unverified.
    ScoreIntake(const SecretKeyOperation& key, std::vector<uint8_t> keyId, ScoreStore& store,
                RunChecker* checker);

    // The score message and, when it came with one, the run's message (both armoured). Callers
    // may take messages on several threads at once; their runs replay side by side.
    MessageOutcome take(std::string_view message, std::optional<std::string_view> run,
                        const Arrival& arrival);

    // The player's place in the verified ranking (0: not in it); nothing when the database fails.
    std::optional<int> placeOf(const MessageOutcome& outcome);

private:
    bool prepare(std::string_view message, std::optional<std::string_view> run, const Arrival& arrival,
                 StoredScore& score, MessageOutcome& outcome);
    bool knownRun(const StoredScore& score, uint32_t frames, MessageOutcome& outcome);
    MessageOutcome store(const StoredScore& score, uint32_t frames, MessageOutcome outcome);
    MessageOutcome checkAndAdd(const StoredScore& score, uint32_t frames, MessageOutcome outcome);

    const SecretKeyOperation& key_;
    std::vector<uint8_t> keyId_;
    ScoreStore& store_;
    RunChecker* checker_;
    std::mutex mutex_;
};

} // namespace kax
