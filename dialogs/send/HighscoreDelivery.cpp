// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/send/HighscoreDelivery.h"

#include "dialogs/send/MailMessage.h"
#include "platform/system/Diagnostics.h"
#include "platform/system/Paths.h"
#include "platform/system/Text.h"
#include "platform/system/WriteAll.h"
#include "resources/StringTable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace kax {

namespace {

std::string fileStamp(int64_t time) {
    const time_t seconds = time_t(time);
    tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// 0, or the errno of the first step that failed.
int writeNewFile(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (fsync(fd) != 0 && error == 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(path.c_str());
    return error;
}

// Keeps the mail that was not sent, and says on standard error where, or why it could not be kept.
void keep(DeliveryResult& result, const DeliveryRequest& request, const std::string& mail, int64_t now) {
    result.outcome = DeliveryResult::NotSent;
    result.kept = saveUnsentMail(request.unsentFolder, mail, now);
    if (!result.kept)
        reportDiagnostic("the highscore mail could not be kept either: " + result.kept.reason());
    else
        reportDiagnostic("the highscore mail is kept in " + *result.kept);
}

} // namespace

Result<std::string> saveUnsentMail(const std::string& folder, const std::string& message, int64_t time) {
    if (folder.empty()) return Failure{"no folder to keep it in"};
    if (!makeDirectories(folder))
        return Failure{"the folder " + folder + " cannot be made: " + std::strerror(errno)};
    const std::string stem = folder + "/highscore-" + fileStamp(time);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string path = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".eml";
        const int error = writeNewFile(path, message);
        if (error == 0) return path;
        if (error != EEXIST) return Failure{path + " cannot be written: " + std::strerror(error)};
    }
    return Failure{"every name for it in " + folder + " is taken"};
}

DeliveryResult deliverHighscore(const DeliveryRequest& request, MailTransport& transport) {
    DeliveryResult result;
    const std::optional<ScoreSubmission> composed =
        composeSubmission(request.archive, request.fields, request.score, request.run, "highscore mail");
    if (!composed) return result;
    const std::string& body = composed->message;
    const std::string& run = composed->run;
    const int64_t now = std::time(nullptr);
    const std::string id = newMessageId();
    if (!isPlainMailAddress(request.recipient)) {
        // Never put in a header; the mail is kept without a To line, to be addressed by hand.
        reportDiagnostic("the highscore mail was not sent: the recipient \"" + request.recipient +
                         "\" is no plain mail address");
        if (const auto unaddressed = formatHighscoreMail({request.sender, {}, body, now, id, run}))
            keep(result, request, *unaddressed, now);
        return result;
    }
    const auto mail = formatHighscoreMail({request.sender, request.recipient, body, now, id, run});
    if (!mail) return result; // a composed body and checked addresses always make a mail
    const Result<> sent = transport.send(*mail);
    if (sent) {
        result.outcome = DeliveryResult::Sent;
        return result;
    }
    reportDiagnostic("the highscore mail was not sent: " + sent.reason());
    keep(result, request, *mail, now);
    return result;
}

std::string archiveText(StorageArchive& archive, const char* path) {
    ArchiveEntry entry(&archive);
    if (!archive.isOpen() || !archive.lookup(path, entry) || entry.data == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(entry.data), entry.dataSize);
}

std::string deliveryReportUtf8(StorageArchive& archive, const DeliveryResult& result) {
    switch (result.outcome) {
    case DeliveryResult::Sent:
        return cp1252ToUtf8(archiveText(archive, "HiScoreSend.txt"));
    case DeliveryResult::NotComposed:
        return cp1252ToUtf8(loadString(StringMailNotComposed));
    case DeliveryResult::NotSent:
        break;
    }
    std::string text = cp1252ToUtf8(archiveText(archive, "HiScoreSendFailed.txt"));
    // Our own line under the failure text: the archive's texts do not know where the file went.
    if (result.kept)
        text += "\n\n" + cp1252ToUtf8(loadString(StringMailSaved)) + "\n" + *result.kept;
    else
        text += "\n\n" + cp1252ToUtf8(loadString(StringMailNotKept)) + "\n" + result.kept.reason();
    return text;
}

} // namespace kax
