// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/MailParts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kax {

namespace {

// A highscore mail has two parts; a mail with far more is none of the game's.
constexpr size_t MailPartsMax = 16;
// RFC 2046 allows boundaries of 1 to 70 characters.
constexpr size_t MailBoundaryMaxLength = 70;

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

// The uint8_t cast matters here and in lowered: the cctype functions are undefined for a negative
// char. std::isspace also takes line ends, so a line's carriage return goes with the blanks.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(uint8_t(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(uint8_t(text.back()))) text.remove_suffix(1);
    return text;
}

// The parameters after the main token: name=value or name="quoted value", split at semicolons
// outside quotes.
std::vector<std::pair<std::string, std::string>> parameters(std::string_view value) {
    std::vector<std::pair<std::string, std::string>> out;
    // Without a semicolon this is npos, the loop does not run and the list stays empty.
    size_t at = value.find(';');
    while (at != std::string_view::npos && at < value.size()) {
        ++at;
        const size_t equals = value.find('=', at);
        if (equals == std::string_view::npos) break;
        std::string name = lowered(trimmed(value.substr(at, equals - at)));
        at = equals + 1;
        while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) ++at;
        std::string text;
        if (at < value.size() && value[at] == '"') {
            for (++at; at < value.size() && value[at] != '"'; ++at) {
                // A backslash makes the next character literal, so \" goes into the value as a
                // quote and does not end it.
                if (value[at] == '\\' && at + 1 < value.size()) ++at;
                text += value[at];
            }
            // The search starts at the closing quote, past any semicolon inside the value. With
            // the quote left open, at is the size, find gives npos and the loop ends with the text
            // read so far.
            at = value.find(';', at);
        } else {
            const size_t end = value.find(';', at);
            text = std::string(trimmed(value.substr(at, end == std::string_view::npos ? end : end - at)));
            at = end;
        }
        out.emplace_back(std::move(name), std::move(text));
    }
    return out;
}

// Gives the six bits of a base64 digit, or -1. The padding sign '=' gives -1 too, so decodeBase64
// handles it before asking.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The content of a part or a single-part mail, its transfer encoding undone.
Result<std::string> decoded(const ReceivedMail& mail) {
    // The field may be missing, which counts as "7bit"; headerToken lowers the case so that the
    // comparisons below can be exact.
    const std::string encoding =
        lowered(headerToken(mail.field("Content-Transfer-Encoding").value_or("7bit")));
    std::optional<std::string> text;
    if (encoding == "7bit" || encoding == "8bit" || encoding == "binary")
        text = std::string(mail.body);
    else if (encoding == "base64")
        text = decodeBase64(mail.body);
    else if (encoding == "quoted-printable")
        text = decodeQuotedPrintable(mail.body);
    else
        return Failure{"an unknown transfer encoding (" + encoding.substr(0, 40) + ")"};
    if (!text) return Failure{"its " + encoding + " text is broken"};
    return std::move(*text);
}

// Shared by single-part mails and the parts of a multipart one. The strings of the result are
// copies, so it does not depend on the mail's text afterwards.
Result<MailPart> partOf(const ReceivedMail& mail) {
    MailPart part;
    const std::string_view type = mail.field("Content-Type").value_or("text/plain");
    part.type = headerToken(type);
    // A field that is there but has no token, as in "; charset=x", ends here; value_or covers just
    // the missing field.
    if (part.type.empty()) part.type = "text/plain";
    part.fileName = headerParameter(mail.field("Content-Disposition").value_or(""), "filename")
                        .value_or(headerParameter(type, "name").value_or(""));
    Result<std::string> text = decoded(mail);
    if (!text) return Failure{text.reason()};
    part.text = std::move(*text);
    return part;
}

// A part's header and body; a part may have no header at all (it starts with its empty line).
Result<ReceivedMail> parsePart(std::string_view text) {
    // parseReceivedMail would refuse such a part for having no header. For "\r\nabc" the line feed
    // is at 1, so the body starts at 2 with "abc".
    if (text.starts_with("\n") || text.starts_with("\r\n")) {
        ReceivedMail mail;
        mail.body = text.substr(text.find('\n') + 1);
        return mail;
    }
    Result<ReceivedMail> mail = parseReceivedMail(text);
    if (!mail) return Failure{"a part of it is " + mail.reason()};
    return mail;
}

// The bodies between the delimiter lines "--boundary"; the line end before a delimiter belongs
// to it. Text before the first delimiter and after the closing one is left out.
std::optional<std::vector<std::string_view>> splitParts(std::string_view body, std::string_view boundary) {
    std::vector<std::string_view> parts;
    const std::string delimiter = "--" + std::string(boundary);
    // npos until the first delimiter has been seen; after that, where the current part begins.
    size_t start = std::string_view::npos;
    for (size_t at = 0; at < body.size();) {
        const size_t end = std::min(body.find('\n', at), body.size());
        const std::string_view line = trimmed(body.substr(at, end - at));
        if (line.starts_with(delimiter)) {
            const std::string_view after = line.substr(delimiter.size());
            // With boundary "abc" the line "--abcd" leaves "d" and stays part of the content; an
            // empty rest starts a part, "--" closes the last one.
            if (after.empty() || after == "--") {
                if (start != std::string_view::npos) {
                    // In "--b\r\nhi\r\n--b--" the part starts at 5 and the closing line at 9: stop
                    // is 8, then 7 for the carriage return, which leaves "hi".
                    size_t stop = at == 0 ? 0 : at - 1; // the line feed before the delimiter
                    if (stop > start && body[stop - 1] == '\r') --stop;
                    // When two delimiter lines follow each other, stop is one less than start; the
                    // test keeps the unsigned difference from wrapping and gives an empty part.
                    parts.push_back(body.substr(start, stop > start ? stop - start : 0));
                    if (parts.size() > MailPartsMax) return std::nullopt;
                }
                if (after == "--") return parts;
                // Clamped because a delimiter on the last line, without a line feed, would put
                // start past the size, where substr throws.
                start = end + 1 < body.size() ? end + 1 : body.size();
            }
        }
        at = end + 1;
    }
    return std::nullopt; // no closing delimiter: cut short
}

} // namespace

// Without a semicolon find gives npos and the whole value is the token; an empty value gives an
// empty token.
std::string headerToken(std::string_view value) {
    return lowered(trimmed(value.substr(0, value.find(';'))));
}

// The first parameter of that name wins. The text is returned as a copy, since the list it comes
// from ends with the loop.
std::optional<std::string> headerParameter(std::string_view value, std::string_view name) {
    for (auto& [key, text] : parameters(value))
        if (key == lowered(name)) return text;
    return std::nullopt;
}

// Collects four digits of six bits into a 24-bit group and writes it as three bytes, one less for
// each '='. "TWE=" has the values 19, 22, 4 and 0, the group 0x4D6100, and gives the two bytes
// "Ma".
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0, padding = 0;
    bool ended = false; // a group with padding ends the text; only blanks may follow
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (ended) return std::nullopt;
        int value = 0;
        if (c == '=') {
            // One byte already needs two digits, so padding can be just the third or fourth
            // character of a group.
            if (count < 2) return std::nullopt;
            ++padding;
        } else if (padding > 0 || (value = base64Value(c)) < 0) {
            return std::nullopt;
        }
        // A padding sign adds six zero bits, so the bytes before it keep their places in the
        // group.
        group = group << 6 | uint32_t(value);
        if (++count < 4) continue;
        for (int i = 0; i < 3 - padding; ++i) out += char(group >> (16 - 8 * i));
        ended = padding > 0;
        group = 0;
        count = 0;
    }
    // A last group of fewer than four characters means the text was cut; an empty text is valid
    // and gives an empty string.
    if (count != 0) return std::nullopt;
    return out;
}

// Works line by line, as trailing blanks and a closing '=' have a meaning at the line's end. CRLF
// line ends come out as a plain line feed.
std::optional<std::string> decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // The carriage return goes first, then the blanks before it; both must be gone before the
        // '=' test below, or "= \r\n" would not be seen as a soft line end.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        bool soft = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '=') {
                out += line[i];
                continue;
            }
            if (i + 1 == line.size()) {
                soft = true;
                break;
            }
            // The bound covers both digits, and the second is read just when the first is valid.
            // "=3D" gives 3 and 13, so 3 << 4 | 13 = 61, the character '='.
            const int high = i + 2 < line.size() ? hexValue(line[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(line[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            out += char(high << 4 | low);
            i += 2;
        }
        // A last line without a line feed gets none, so the text does not grow by a line end.
        if (!soft && end < text.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

Result<std::vector<MailPart>> mailParts(const ReceivedMail& mail) {
    const std::string_view type = mail.field("Content-Type").value_or("text/plain");
    std::vector<MailPart> parts;
    if (!headerToken(type).starts_with("multipart/")) {
        Result<MailPart> part = partOf(mail);
        if (!part) return Failure{part.reason()};
        parts.push_back(std::move(*part));
        return parts;
    }
    const std::optional<std::string> boundary = headerParameter(type, "boundary");
    // An empty boundary would make the delimiter a bare "--" and split the body at any such line.
    if (!boundary || boundary->empty() || boundary->size() > MailBoundaryMaxLength)
        return Failure{"a multipart mail without a sound boundary"};
    // These are views into the mail's body, which must live until partOf has copied each part's
    // content below.
    const std::optional<std::vector<std::string_view>> texts = splitParts(mail.body, *boundary);
    if (!texts) return Failure{"a multipart mail cut short or with too many parts"};
    if (texts->empty()) return Failure{"a multipart mail without parts"};
    for (std::string_view text : *texts) {
        Result<ReceivedMail> header = parsePart(text);
        // One broken part fails the whole mail; the parts read before it are dropped.
        if (!header) return Failure{header.reason()};
        Result<MailPart> part = partOf(*header);
        if (!part) return Failure{part.reason()};
        parts.push_back(std::move(*part));
    }
    return parts;
}

} // namespace kax
