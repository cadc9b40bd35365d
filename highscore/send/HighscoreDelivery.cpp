/*
 * Composes a highscore mail, hands it to the transport and, when sending fails, keeps the mail as
 * a file the player can still use. deliverHighscore runs these steps in order and stops at the
 * first that yields no mail; deliveryReportUtf8 later turns its outcome into the text to show.
 * Texts come from the archive or the string table and are converted from code page 1252 to UTF-8.
 */
#include "highscore/send/HighscoreDelivery.h"

#include "highscore/HighscoreTable.h"
#include "highscore/crypto/HighscoreMessage.h"
#include "highscore/send/MailMessage.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

#include <cerrno>
#include <cstdio>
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

// Creates the file and writes all bytes, or leaves no file of its own behind. With O_EXCL an
// existing file or link makes open fail with EEXIST, which saveUnsentMail relies on; mode 0600
// keeps the mail readable by its owner only.
bool writeNewFile(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        // write may take fewer bytes than asked, so the next round goes on from done.
        if (ok) done += size_t(n);
    }
    // The calls stand before "&& ok" so that the descriptor is synced and closed after a failed
    // write too.
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (!ok) unlink(path.c_str());
    return ok;
}

} // namespace

std::string saveUnsentMail(const std::string& folder, const std::string& message, int64_t time) {
    if (!makeDirectories(folder)) return {};
    const std::string stem = folder + "/highscore-" + fileStamp(time);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string path = stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + ".eml";
        if (writeNewFile(path, message)) return path;
        // Only a taken name is worth another try, such as "-2" after the plain one. Other errors,
        // a missing permission for example, would meet the next name as well.
        if (errno != EEXIST) return {};
    }
    return {};
}

DeliveryResult deliverHighscore(const DeliveryRequest& request, MailTransport& transport) {
    DeliveryResult result;
    ArchiveEntry keyRecord(request.archive);
    // The null test comes first, so a request without an archive composes without a key record.
    const bool haveKey = request.archive != nullptr && request.archive->lookup("Data.txt", keyRecord);
    const HighscoreFields& f = request.fields;
    const ComposedMessage body =
        composeHighscoreMessage(haveKey ? &keyRecord : nullptr, f.game, f.name, f.mail, request.score);
    if (!body.ok()) {
        std::fprintf(stderr, "kax: the highscore mail was not made: %s\n", composeFailureText(body.failure));
        return result;
    }
    const int64_t now = std::time(nullptr);
    const auto mail =
        formatHighscoreMail({request.sender, request.recipient, body.text, now, newMessageId()});
    if (!mail) {
        std::fprintf(stderr, "kax: the highscore recipient \"%s\" is no plain mail address\n",
                     request.recipient.c_str());
        return result;
    }
    if (transport.send(*mail)) {
        result.outcome = DeliveryResult::Sent;
        return result;
    }
    std::fprintf(stderr, "kax: the highscore mail was not sent: %s\n", transport.lastError().c_str());
    result.outcome = DeliveryResult::NotSent;
    // An empty path means that saving failed too; the report then leaves out the line about the
    // saved file.
    result.savedPath = saveUnsentMail(request.unsentFolder, *mail, now);
    return result;
}

// Reads the stored rows into a table of its own, so the table in play is not touched.
uint32_t bestStoredScore(const Settings& settings) {
    HighscoreTable table;
    table.setRawBytes(settings.highscoreRows);
    return table.bestVerifiedScore();
}

// Gives a copy of the entry's bytes, or an empty string when the archive is closed or has no such
// data.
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
    if (!result.savedPath.empty())
        text += "\n\n" + cp1252ToUtf8(loadString(StringMailSaved)) + "\n" + result.savedPath;
    return text;
}

} // namespace kax
