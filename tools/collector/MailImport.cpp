// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/MailImport.h"

#include "pgp/RunMessage.h"
#include "platform/system/SmallFile.h"
#include "tools/collector/MailParts.h"
#include "tools/collector/ReceivedMail.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kax {

namespace {

namespace fs = std::filesystem;

// The mails of a Maildir folder (new/ or cur/) in name order, which is arrival order for the names
// delivery agents give; dot files and anything but regular files are left alone.
std::vector<std::string> maildirFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->is_regular_file(error))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

MailImport::MailImport(ScoreIntake& intake, std::function<void(const std::string&)> reject, int64_t now)
    : intake_(intake), reject_(std::move(reject)), now_(now) {}

MessageOutcome MailImport::importMessage(std::string_view text) {
    auto rejected = [](std::string reason) {
        return MessageOutcome::of(MessageOutcome::Rejected, std::move(reason));
    };
    if (text.size() > MailImportMaxMessageSize) return rejected("larger than any highscore mail");
    std::string failure;
    std::optional<ReceivedMail> mail = parseReceivedMail(text, &failure);
    if (!mail) return rejected(failure);
    std::optional<std::vector<MailPart>> parts = mailParts(*mail, failure);
    if (!parts) return rejected(failure);
    // The score's message is the first part; the run is the part of its name.
    std::optional<std::string_view> run;
    for (size_t i = 1; i < parts->size() && !run; ++i)
        if ((*parts)[i].fileName == RunMessageAttachmentName) run = (*parts)[i].text;
    Arrival arrival;
    arrival.messageId = messageIdOf(*mail).value_or("");
    arrival.received = receivedTimeOf(*mail).value_or(now_);
    arrival.sender = senderAddressOf(*mail);
    return intake_.take(parts->front().text, run, arrival);
}

void MailImport::count(const MessageOutcome& outcome, const std::string& place) {
    switch (outcome.kind) {
    case MessageOutcome::Imported:
        ++counts_.imported;
        if (outcome.status == ScoreStatus::Unverified)
            reject_(place + ": stored unverified: " + outcome.reason);
        if (!outcome.doubt.empty()) reject_(place + ": verified, and marked doubtful: " + outcome.doubt);
        break;
    case MessageOutcome::Duplicate:
        ++counts_.duplicates;
        break;
    case MessageOutcome::Rejected:
        ++counts_.rejected;
        reject_(place + ": " + outcome.reason);
        break;
    case MessageOutcome::StoreFailed:
    case MessageOutcome::TryLater: // the import replays without a bound; the mail stays to come again
        storeFailed_ = true;
        reject_(place + ": " + outcome.reason);
        break;
    }
}

void MailImport::importFile(const std::string& path, bool mboxAllowed) {
    const SmallFile file =
        readSmallFile(path, mboxAllowed ? MailImportMaxMboxSize : MailImportMaxMessageSize);
    if (file.status != SmallFileStatus::Read) {
        const std::string reason = file.status == SmallFileStatus::TooLarge && !mboxAllowed
                                       ? "larger than any highscore mail"
                                       : "cannot read: " + file.reason;
        count(MessageOutcome::of(MessageOutcome::Rejected, reason), path);
        return;
    }
    const std::string_view text = file.bytes;
    // A file that starts with an mbox "From " line may hold any number of messages.
    const std::vector<std::string_view> messages =
        mboxAllowed ? splitMbox(text) : std::vector<std::string_view>();
    if (messages.size() <= 1) {
        count(importMessage(text), path);
        return;
    }
    for (size_t i = 0; i < messages.size() && !storeFailed_; ++i)
        count(importMessage(messages[i]), path + ", message " + std::to_string(i + 1));
}

bool MailImport::importSource(const std::string& source) {
    std::error_code error;
    if (!fs::exists(source, error)) {
        reject_(source + ": no such file or folder");
        return false;
    }
    if (!fs::is_directory(source, error)) {
        importFile(source, true);
        return true;
    }
    const fs::path root(source);
    if (!fs::is_directory(root / "new", error) && !fs::is_directory(root / "cur", error)) {
        reject_(source + ": a folder that is no Maildir (it has neither new/ nor cur/)");
        return false;
    }
    for (const char* sub : {"new", "cur"})
        for (const std::string& path : maildirFiles(root / sub))
            if (!storeFailed_) importFile(path, false);
    return true;
}

} // namespace kax
