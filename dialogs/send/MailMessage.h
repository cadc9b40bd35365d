// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The highscore mail as the system's sendmail interface takes it: an RFC 5322 message with local
// line ends (the sendmail program turns them into CRLF on the wire). Every header is made here from
// checked values, so nothing a player types can add a header line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kax {

struct HighscoreMail {
    std::string from;      // the user's own address; empty: the sendmail program supplies it
    std::string to;        // the recipient; empty: no To line (a mail kept, to be addressed by hand)
    std::string body;      // the armoured message
    int64_t time = 0;      // seconds since 1970-01-01 UTC, for the Date header
    std::string messageId; // "unique@host", without the angle brackets
    std::string run = {};  // the run's armoured message; empty: a mail of the body alone
};

// Whether text is one plain address local@domain that can stand in a header as it is: dot-atoms
// only, so no display name, comment, quoting, white space, control character or second address.
bool isPlainMailAddress(std::string_view text);

// The Date header's form in UTC: "Fri, 18 Dec 2026 19:38:39 +0000".
std::string mailDate(int64_t secondsSince1970);

// A new Message-ID: 32 hex digits of unpredictable bytes, then "@" and this host's name.
std::string newMessageId();

// The user's own address as the desktop knows it ($EMAIL), when that is a plain address; else empty.
std::string ownMailAddress();

// The whole message: with a run, multipart/mixed whose first part is the body as a mail without a
// run carries it, and whose second part is the run, an attachment named "kax-run.asc". Nothing when the
// recipient or the sender is neither empty nor a plain address, the Message-ID is not a plain address, or the
// body or the run is not 7-bit text with line-feed line ends.
std::optional<std::string> formatHighscoreMail(const HighscoreMail& mail);

} // namespace kax
