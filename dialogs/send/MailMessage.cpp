// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/send/MailMessage.h"

#include "platform/system/Text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/random.h>
#include <unistd.h>

namespace kax {

namespace {

constexpr size_t MailAddressMaxLength = 254;
// Never inside armour: "_" is not a radix-64 character and "=" only pads a line's end.
constexpr const char* MailBoundary = "=_kax-run_=";

// RFC 5322 atext: the characters of a dot-atom besides the dots.
bool isAtomCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr;
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Atoms of allowed characters separated by single dots, none of them empty.
bool isDotAtom(std::string_view text, bool (*allowed)(char)) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (text[i + 1] == '.') return false;
        } else if (!allowed(text[i])) {
            return false;
        }
    }
    return true;
}

// Printable ASCII, tabs and line feeds, ending in a line feed.
bool isSevenBitText(std::string_view text) {
    if (text.empty() || text.back() != '\n') return false;
    for (char c : text) {
        const auto byte = uint8_t(c);
        if (byte >= 0x7F || (byte < 0x20 && c != '\n' && c != '\t')) return false;
    }
    return true;
}

std::string hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && isDotAtom(name, isHostCharacter)) return name;
    return "localhost";
}

} // namespace

bool isPlainMailAddress(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos || text.size() > MailAddressMaxLength) return false;
    return isDotAtom(text.substr(0, at), isAtomCharacter) && isDotAtom(text.substr(at + 1), isHostCharacter);
}

std::string mailDate(int64_t secondsSince1970) {
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t seconds = time_t(secondsSince1970);
    tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", Days[utc.tm_wday], utc.tm_mday,
                  Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string newMessageId() {
    uint8_t bytes[16] = {};
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        // Unique enough without the system's randomness: the time and the process.
        const auto now = uint64_t(std::time(nullptr));
        const auto pid = uint64_t(getpid());
        std::memcpy(bytes, &now, sizeof now);
        std::memcpy(bytes + 8, &pid, sizeof pid);
    }
    return hexText(bytes) + "@" + hostName();
}

std::string ownMailAddress() {
    const char* address = std::getenv("EMAIL");
    return address != nullptr && isPlainMailAddress(address) ? address : "";
}

std::optional<std::string> formatHighscoreMail(const HighscoreMail& mail) {
    if ((!mail.to.empty() && !isPlainMailAddress(mail.to)) ||
        (!mail.from.empty() && !isPlainMailAddress(mail.from)) || !isPlainMailAddress(mail.messageId) ||
        !isSevenBitText(mail.body) || (!mail.run.empty() && !isSevenBitText(mail.run)))
        return std::nullopt;
    std::string message;
    if (!mail.from.empty()) message += "From: " + mail.from + "\n";
    if (!mail.to.empty()) message += "To: " + mail.to + "\n";
    message += "Subject: Highscore\n";
    message += "Date: " + mailDate(mail.time) + "\n";
    message += "Message-ID: <" + mail.messageId + ">\n";
    message += "MIME-Version: 1.0\n";
    const std::string textPart = "Content-Type: text/plain; charset=us-ascii\n"
                                 "Content-Transfer-Encoding: 7bit\n\n";
    if (mail.run.empty()) {
        message += textPart + mail.body;
        return message;
    }
    // The line end before each delimiter belongs to it, so the parts hold their texts exactly.
    const std::string delimiter = std::string("--") + MailBoundary + "\n";
    message += std::string("Content-Type: multipart/mixed; boundary=\"") + MailBoundary + "\"\n\n";
    message += delimiter + textPart + mail.body + "\n" + delimiter;
    message += "Content-Type: text/plain; charset=us-ascii; name=\"kax-run.asc\"\n"
               "Content-Disposition: attachment; filename=\"kax-run.asc\"\n"
               "Content-Transfer-Encoding: 7bit\n\n";
    message += mail.run + "\n--" + MailBoundary + "--\n";
    return message;
}

} // namespace kax
