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
// delivery agents give; dot files and anything but regular files are left alone. Fails with the
// reason when the folder cannot be listed to its end; files hold what was listed until then.
Result<> maildirFiles(const fs::path& folder, std::vector<std::string>& files) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (!name.empty() && name[0] != '.' && it->is_regular_file(kindError))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    if (error) return Failure{folder.string() + ": cannot list: " + error.message()};
    return {};
}

} // namespace

MailImport::MailImport(ScoreIntake& intake, std::function<void(const std::string&)> reject, int64_t now)
    : intake_(intake), reject_(std::move(reject)), now_(now) {}

MessageOutcome MailImport::importMessage(std::string_view text) {
    auto rejected = [](std::string reason) {
        return MessageOutcome::of(MessageOutcome::Rejected, std::move(reason));
    };
    if (text.size() > MailImportMaxMessageSize) return rejected("larger than any highscore mail");
    Result<ReceivedMail> mail = parseReceivedMail(text);
    if (!mail) return rejected(mail.reason());
    Result<std::vector<MailPart>> parts = mailParts(*mail);
    if (!parts) return rejected(parts.reason());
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

void MailImport::importMail(const std::string& path) {
    const SmallFile file = readSmallFile(path, MailImportMaxMessageSize);
    if (file.status == SmallFileStatus::Read)
        count(importMessage(file.bytes), path);
    else
        count(MessageOutcome::of(MessageOutcome::Rejected, file.status == SmallFileStatus::TooLarge
                                                               ? "larger than any highscore mail"
                                                               : "cannot read: " + file.reason),
              path);
}

bool MailImport::importFile(const std::string& path) {
    const SmallFile file = readSmallFile(path, MailImportMaxMboxSize);
    if (file.status != SmallFileStatus::Read) {
        reject_(path + ": cannot read: " + file.reason);
        return false;
    }
    const std::string_view text = file.bytes;
    // Only a file that starts with an mbox "From " line holds more than one message.
    const std::vector<std::string_view> messages = splitMbox(text);
    if (messages.size() <= 1) {
        count(importMessage(text), path);
        return true;
    }
    for (size_t i = 0; i < messages.size() && !storeFailed_; ++i)
        count(importMessage(messages[i]), path + ", message " + std::to_string(i + 1));
    return true;
}

bool MailImport::importSource(const std::string& source) {
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (!fs::exists(status)) {
        reject_(source + ": " +
                (error && error != std::errc::no_such_file_or_directory ? "cannot read: " + error.message()
                                                                        : "no such file or folder"));
        return false;
    }
    if (!fs::is_directory(status)) return importFile(source);
    const fs::path root(source);
    if (!fs::is_directory(root / "new", error) && !fs::is_directory(root / "cur", error)) {
        reject_(source + ": a folder that is no Maildir (it has neither new/ nor cur/)");
        return false;
    }
    bool read = true;
    for (const char* sub : {"new", "cur"}) {
        if (!fs::exists(root / sub, error) && !error) continue; // a Maildir may lack one of them
        std::vector<std::string> files;
        if (Result<> listed = maildirFiles(root / sub, files); !listed) {
            reject_(listed.reason());
            read = false;
        }
        for (const std::string& path : files)
            if (!storeFailed_) importMail(path);
    }
    return read;
}

} // namespace kax
