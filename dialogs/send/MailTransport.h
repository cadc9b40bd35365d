// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a finished mail leaves the program. SendmailTransport hands it to the system's mail
// program; tests put transports of their own behind the same interface.

#include "platform/system/Result.h"
#include "settings/Settings.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kax {

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Sends one whole message (headers, empty line, body): done when the mail was accepted, else
    // fails with why, in English, for standard error.
    virtual Result<> send(const std::string& message) = 0;
};

// Where the sendmail program is looked for: each folder of a PATH value, then further folders.
struct SendmailSearch {
    std::string pathVariable;
    std::vector<std::string> folders;

    // $PATH, then /usr/sbin and /usr/lib, where mail systems put it.
    static SendmailSearch system();
};

// The first executable file named "sendmail" along the search; empty when there is none.
std::string findSendmail(const SendmailSearch& search);

// Runs `sendmail -t -i` (recipients from the headers, a lone dot is no end of input) with the
// message on standard input, as an argument vector, never through a shell. The mail counts as
// sent exactly when the program exits with status 0. A program that has not ended after the
// timeout (a server that never answers) is ended, with whatever it started, and the send fails.
class SendmailTransport final : public MailTransport {
public:
    explicit SendmailTransport(
        SendmailSearch search = SendmailSearch::system(),
        std::chrono::milliseconds timeout = std::chrono::seconds(SettingsMailTimeoutDefault))
        : search_(std::move(search)), timeout_(timeout) {}

    Result<> send(const std::string& message) override;

private:
    SendmailSearch search_;
    std::chrono::milliseconds timeout_;
};

} // namespace kax
