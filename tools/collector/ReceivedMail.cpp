// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ReceivedMail.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kax {

namespace {

// Turns raw message text into header fields and a body, and picks a few checked values out of
// them. parseReceivedMail copies names and unfolded values into the mail, but the body remains a
// view, so the caller must keep the text alive as long as the body is used. splitMbox likewise
// returns views, each starting with its "From " line, which parseReceivedMail skips. The functions
// for the id, the sender and the arrival time look their field up through ReceivedMail::field and
// give an empty result when it is missing or malformed.
constexpr size_t MailMessageIdMaxLength = 250;
constexpr size_t MailAddressMaxLength = 254;
constexpr std::string_view MboxFromLine = "From ";

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

// Strips just spaces and tabs: other control characters stay in the text, so that isPlainToken can
// refuse them.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A field name: printable ASCII without blanks and colons.
bool isFieldName(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7F && c != ':'; });
}

// Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they are above
// 0x7F).
bool isPlainToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// The next line of text without its line end; rest moves past it.
std::string_view nextLine(std::string_view& rest) {
    // On a last line without a line feed, end is npos: the line takes all that remains and rest
    // becomes empty, which is how parseReceivedMail sees the end.
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int month, int day) {
    // Years count from March, so that a leap day is the last day of its year. 1970-01-01 becomes
    // year 1969: era 4, year 369 of it, day 306, so 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Splits a date into its words at blanks, with ':' of the time kept inside its word.
std::vector<std::string_view> words(std::string_view text) {
    // A comma separates like a blank, so "Fri,18 Dec" and "Fri, 18 Dec" give the same words; runs
    // of separators give no empty words.
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ',')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != ',') ++at;
        if (at > start) out.push_back(text.substr(start, at - start));
    }
    return out;
}

// Takes digits alone, no sign or blank. The callers allow at most four digits, which keeps value
// far from overflowing.
std::optional<int> number(std::string_view text, size_t minDigits, size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The zone's offset east of UTC in seconds: "+hhmm", "-hhmm", or an obsolete name.
std::optional<int> zoneOffset(std::string_view zone) {
    if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-')) {
        auto hours = number(zone.substr(1, 2), 2, 2), minutes = number(zone.substr(3, 2), 2, 2);
        if (!hours || !minutes || *minutes > 59) return std::nullopt;
        // "+0530" gives 5 * 3600 + 30 * 60 = 19800, and "-0530" the same below zero.
        const int offset = *hours * 3600 + *minutes * 60;
        return zone[0] == '-' ? -offset : offset;
    }
    static constexpr std::pair<std::string_view, int> Names[] = {
        {"UT", 0},          {"GMT", 0},         {"Z", 0},           {"EST", -5 * 3600},
        {"EDT", -4 * 3600}, {"CST", -6 * 3600}, {"CDT", -5 * 3600}, {"MST", -7 * 3600},
        {"MDT", -6 * 3600}, {"PST", -8 * 3600}, {"PDT", -7 * 3600},
    };
    for (const auto& [name, offset] : Names)
        if (sameName(zone, name)) return offset;
    // An unknown zone name fails the whole date instead of passing for UTC.
    return std::nullopt;
}

} // namespace

// The view points into this mail's own field and is valid as long as that field is unchanged. A
// field that is there but empty gives an empty view, not nullopt.
std::optional<std::string_view> ReceivedMail::field(std::string_view name) const {
    for (const MailHeaderField& f : fields)
        if (sameName(f.name, name)) return std::string_view(f.value);
    return std::nullopt;
}

Result<ReceivedMail> parseReceivedMail(std::string_view text) {
    auto reject = [](const char* reason) -> Result<ReceivedMail> { return Failure{reason}; };
    std::string_view rest = text;
    if (rest.starts_with(MboxFromLine)) nextLine(rest);
    ReceivedMail mail;
    std::string folded; // the value of the field being read, continuation lines joined
    // A field's value is complete only when the next field, the empty line or the end of the text
    // is reached, so this runs at each of them. Before the first field it does nothing.
    auto finishField = [&] {
        if (!mail.fields.empty()) mail.fields.back().value = std::string(trimmed(folded));
    };
    for (;;) {
        if (rest.empty()) {
            // A header without a body.
            finishField();
            if (mail.fields.empty()) return reject("not a mail: it is empty");
            mail.body = {};
            return mail;
        }
        const std::string_view line = nextLine(rest);
        // nextLine has already moved rest past the empty line, so rest is the body from here on.
        if (line.empty()) break;
        // Tested before the colon, since a continuation line may hold one, as the time in a folded
        // date does.
        if (line[0] == ' ' || line[0] == '\t') {
            if (mail.fields.empty()) return reject("not a mail: it starts with a continuation line");
            // The line keeps its leading blank, which separates its words from the line before:
            // "a;" and " b" join to "a; b".
            folded += line;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !isFieldName(trimmed(line.substr(0, colon))))
            return reject("not a mail: its header holds a line that is no field");
        finishField();
        mail.fields.push_back({std::string(trimmed(line.substr(0, colon))), {}});
        folded = line.substr(colon + 1);
    }
    finishField();
    if (mail.fields.empty()) return reject("not a mail: it has no header");
    mail.body = rest;
    return mail;
}

std::vector<std::string_view> splitMbox(std::string_view text) {
    std::vector<std::string_view> messages;
    if (!text.starts_with(MboxFromLine)) return messages;
    size_t start = std::string_view::npos;
    // Starts true so that the "From " line at the start of the text counts without an empty line
    // before it.
    bool afterEmptyLine = true;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (afterEmptyLine && line.starts_with(MboxFromLine)) {
            if (start != std::string_view::npos) messages.push_back(text.substr(start, at - start));
            start = at;
        }
        // The line still has its carriage return here, so an empty line of a CRLF file is "\r".
        afterEmptyLine = line.empty() || line == "\r";
        at = end + 1;
    }
    if (start != std::string_view::npos) messages.push_back(text.substr(start));
    return messages;
}

std::optional<std::string> messageIdOf(const ReceivedMail& mail) {
    std::optional<std::string_view> value = mail.field("Message-ID");
    if (!value) return std::nullopt;
    std::string_view id = *value;
    const size_t open = id.find('<'), close = id.find('>');
    // The brackets are optional. Requiring open before close also keeps the length from wrapping;
    // "<>" leaves an empty id, which isPlainToken refuses.
    if (open != std::string_view::npos && close != std::string_view::npos && open < close)
        id = id.substr(open + 1, close - open - 1);
    id = trimmed(id);
    if (id.size() > MailMessageIdMaxLength || !isPlainToken(id)) return std::nullopt;
    return std::string(id);
}

std::string senderAddressOf(const ReceivedMail& mail) {
    std::optional<std::string_view> value = mail.field("From");
    if (!value) return {};
    std::string_view address = *value;
    // The last '<' is taken, as the display name before the address may hold one itself.
    const size_t open = address.rfind('<');
    if (open != std::string_view::npos) {
        const size_t close = address.find('>', open);
        if (close == std::string_view::npos) return {};
        address = address.substr(open + 1, close - open - 1);
    } else if (const size_t comment = address.find('('); comment != std::string_view::npos) {
        address = address.substr(0, comment);
    }
    address = trimmed(address);
    if (address.size() > MailAddressMaxLength || !isPlainToken(address) ||
        address.find('@') == std::string_view::npos)
        return {};
    return std::string(address);
}

// Cuts the text into day, month, year, time and zone and checks each before computing. "Fri, 18
// Dec 2026 19:38:39 +0000" is day 20805, so 20805 * 86400 + 70719 = 1797622719.
std::optional<int64_t> parseMailDate(std::string_view text) {
    if (const size_t comment = text.find('('); comment != std::string_view::npos)
        text = text.substr(0, comment);
    std::vector<std::string_view> w = words(text);
    if (!w.empty() && w[0].size() == 3 && !std::isdigit(uint8_t(w[0][0]))) w.erase(w.begin()); // the day name
    // Must come before the lookups below, which index all five words.
    if (w.size() != 5) return std::nullopt;
    static constexpr std::array<std::string_view, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto month =
        std::find_if(Months.begin(), Months.end(), [&](std::string_view m) { return sameName(m, w[1]); });
    std::optional<int> day = number(w[0], 1, 2), year = number(w[2], 2, 4);
    std::optional<int> zone = zoneOffset(w[4]);
    if (month == Months.end() || !day || !year || !zone || *day < 1 || *day > 31) return std::nullopt;
    // 49 becomes 2049 and 50 becomes 1950.
    if (w[2].size() == 2) *year += *year < 50 ? 2000 : 1900; // the obsolete two-digit year
    // hh:mm or hh:mm:ss
    const std::string_view time = w[3];
    // The length is tested first, so that time[2] and time[5] exist when they are read.
    if ((time.size() != 5 && time.size() != 8) || time[2] != ':' || (time.size() == 8 && time[5] != ':'))
        return std::nullopt;
    int clock[3] = {0, 0, 0};
    // Five characters give two rounds and leave the seconds at 0; eight give three.
    for (size_t i = 0; 3 * i < time.size(); ++i) {
        std::optional<int> part = number(time.substr(3 * i, 2), 2, 2);
        if (!part) return std::nullopt;
        clock[i] = *part;
    }
    // Second 60 is allowed for a leap second and counts as the first second of the next minute.
    if (clock[0] > 23 || clock[1] > 59 || clock[2] > 60) return std::nullopt;
    const int64_t days = daysFromCivil(*year, int(month - Months.begin()) + 1, *day);
    // A zone east of UTC is ahead of it, so its offset is subtracted: 19:38 +0100 is 18:38 UTC.
    return days * 86400 + clock[0] * 3600 + clock[1] * 60 + clock[2] - *zone;
}

std::optional<int64_t> receivedTimeOf(const ReceivedMail& mail) {
    std::optional<std::string_view> received = mail.field("Received");
    if (!received) return std::nullopt;
    // The date follows the last semicolon; an earlier one may belong to the text before it.
    const size_t semicolon = received->rfind(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    return parseMailDate(received->substr(semicolon + 1));
}

} // namespace kax
