// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail as it arrives at the collector: one RFC 5322 message (its header fields unfolded, its
// body), the messages of an mbox file, and the few header values the collector keeps. Nothing
// here trusts the text: every value is bounded and free of control characters, or absent.

#include "platform/system/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

struct MailHeaderField {
    std::string name;  // as written
    std::string value; // unfolded, without leading and trailing blanks
};

struct ReceivedMail {
    std::vector<MailHeaderField> fields;
    std::string_view body; // the text after the empty line, into the parsed text

    // The first field of that name (ASCII case ignored).
    std::optional<std::string_view> field(std::string_view name) const;
};

// The message in text (CRLF or LF line ends; a leading mbox "From " line is skipped); fails when
// its header is no header (a line that is neither a field nor a continuation, or no empty line
// before the body), saying which.
Result<ReceivedMail> parseReceivedMail(std::string_view text);

// The messages of an mbox file, which starts with a "From " line: each message starts with such a
// line at the start of the file or after an empty line. Nothing for a text that does not start so
// (a mail of its own, whatever its body holds). ">From " quoting is left as it is (an armoured
// block never starts a line so).
std::vector<std::string_view> splitMbox(std::string_view text);

// The Message-ID without its angle brackets; nothing when there is none or it is no plain token
// (more than 250 characters, blanks or control characters).
std::optional<std::string> messageIdOf(const ReceivedMail& mail);

// The address of the From field ("Name <a@b>" or "a@b (Name)" give "a@b"); empty when there is
// none to be found.
std::string senderAddressOf(const ReceivedMail& mail);

// An RFC 5322 date-time ("Fri, 18 Dec 2026 19:38:39 +0000", the day name and the seconds optional,
// comments after it ignored) as seconds since 1970-01-01 UTC; nothing when it is no such date.
std::optional<int64_t> parseMailDate(std::string_view text);

// When the mail reached this system: the date of its topmost Received field, which the receiving
// server wrote (the Date field is the sender's word); nothing when there is none.
std::optional<int64_t> receivedTimeOf(const ReceivedMail& mail);

} // namespace kax
