// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One import: every message of the sources is read as a mail, its parts taken apart (the score's
// armoured message first, the run in the part named "kax-run.asc"), and both handed to the intake.
// A message that fails any step gets one line with its place and reason, and nothing is stored
// for it; a score stored unverified gets a line too.

#include "tools/collector/ScoreIntake.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

// The largest message the collector reads; a highscore mail is about 1 KiB.
constexpr size_t MailImportMaxMessageSize = 1 << 20;
// The largest mbox file it reads.
constexpr size_t MailImportMaxMboxSize = size_t(1) << 28;

struct ImportCounts {
    int imported = 0, duplicates = 0, rejected = 0;
};

class MailImport {
public:
    // reject receives "place: reason" for every rejected message, and for every score stored
    // unverified. now is the time of mails without a Received field.
    MailImport(ScoreIntake& intake, std::function<void(const std::string&)> reject, int64_t now);

    // A Maildir (its new/ and cur/), an mbox file or a single mail file; false when the source
    // is none of them or cannot be read (a FIFO, a device, an mbox over its size limit, a Maildir
    // folder that cannot be listed; the reason went to reject). An unreadable mail in a Maildir is a
    // rejected one.
    bool importSource(const std::string& source);
    // One message (standard input), counted; place names it in a reason line.
    void importText(std::string_view text, const std::string& place) { count(importMessage(text), place); }
    // What one message comes to, not counted.
    MessageOutcome importMessage(std::string_view text);

    const ImportCounts& counts() const { return counts_; }
    // Storing failed: the import has to be rolled back.
    bool storeFailed() const { return storeFailed_; }

private:
    bool importFile(const std::string& path);
    void importMail(const std::string& path);
    void count(const MessageOutcome& outcome, const std::string& place);

    ScoreIntake& intake_;
    std::function<void(const std::string&)> reject_;
    int64_t now_;
    ImportCounts counts_;
    bool storeFailed_ = false;
};

} // namespace kax
