// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/RegistryText.h"

#include <cstdio>

namespace kax {

// Converts REGEDIT4 text to a document of sections and values, and back. For reading, wrapped
// physical lines are first joined to logical ones; after the header, each of these is skipped,
// opens a section or is parsed into a value that goes through set. One unreadable line rejects the
// whole text. Within a section, find and set share the positions index, whose entries are checked
// against values before use, because values can be changed directly. Writing walks the sections
// and values in their stored order.
const RegistryValue* RegistrySection::indexed(const std::string& name) const {
    const auto at = positions.find(name);
    if (at == positions.end() || at->second >= values.size() || values[at->second].name != name)
        return nullptr;
    return &values[at->second];
}

const RegistryValue* RegistrySection::find(const std::string& name) const {
    // With equal sizes a missing name is taken as absent without a scan, which keeps appending
    // many new names linear. A hit is still checked by indexed, and a stale one leads to the
    // rebuild below. Though const, this may write positions, so threads sharing a section need a
    // lock.
    if (positions.size() == values.size()) {
        if (positions.find(name) == positions.end()) return nullptr;
        if (const RegistryValue* v = indexed(name)) return v;
    }
    positions.clear();
    // emplace keeps the first entry, so of several values with one name the first is found.
    for (size_t i = 0; i < values.size(); ++i) positions.emplace(values[i].name, i);
    return indexed(name);
}

void RegistrySection::set(RegistryValue value) {
    // The search also brings positions up to date, so the entry added below matches the end of
    // values. A replaced value keeps its name and place, and its index entry stays right.
    if (const RegistryValue* v = find(value.name)) {
        const_cast<RegistryValue&>(*v) = std::move(value);
        return;
    }
    // The name is indexed before the value is moved from.
    positions.emplace(value.name, values.size());
    values.push_back(std::move(value));
}

RegistrySection* RegistryDocument::find(const std::string& key) {
    for (auto& s : sections)
        if (s.key == key) return &s;
    return nullptr;
}

const RegistrySection* RegistryDocument::find(const std::string& key) const {
    return const_cast<RegistryDocument*>(this)->find(key);
}

// The reference holds only until another section is appended, since that may move the vector's
// elements. Keys are compared exactly, including case.
RegistrySection& RegistryDocument::section(const std::string& key) {
    if (RegistrySection* s = find(key)) return *s;
    sections.push_back({key, {}});
    return sections.back();
}

namespace {

// A quoted string starting at text[at] == '"'; at moves past the closing quote.
bool readQuoted(const std::string& text, size_t& at, std::string& out) {
    if (at >= text.size() || text[at] != '"') return false;
    out.clear();
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\') {
            if (++at >= text.size()) return false;
            c = text[at];
            // Only a backslash and a quote may be escaped; any other escape makes the string
            // unreadable.
            if (c != '\\' && c != '"') return false;
        }
        out += c;
    }
    return false;
}

// Whether a physical line that ends in a backslash goes on in the next one. Only binary values wrap
// ("name"=hex:...,\); a text value may itself end in a backslash, and a name may hold any
// character, so the value's kind is read after the quoted name.
bool wrapsOn(const std::string& line, bool continuing) {
    if (line.empty() || line.back() != '\\') return false;
    // A continuation line holds only bytes and no name, so its trailing backslash is enough.
    if (continuing) return true;
    size_t at = 0;
    std::string name;
    if (line[0] == '@')
        at = 1;
    else if (!readQuoted(line, at, name))
        return false;
    return line.compare(at, 4, "=hex") == 0;
}

// Logical lines: CRLF or LF ends, a trailing backslash continues a binary value's line.
std::vector<std::string> logicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool continuing = false;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (continuing) {
            size_t first = line.find_first_not_of(" \t");
            line = first == std::string::npos ? "" : line.substr(first);
        }
        if (wrapsOn(line, continuing)) {
            current += line.substr(0, line.size() - 1);
            continuing = true;
        } else {
            // An unwrapped line ends the logical line: "hex:01,\" followed by "  02" comes out as
            // "hex:01,02".
            lines.push_back(current + line);
            current.clear();
            continuing = false;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // The text ended on a backslash, so what was gathered still has to be handed over.
    if (continuing) lines.push_back(current);
    return lines;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads bytes of one or two hex digits separated by commas, with blanks allowed around them:
// "20,f" gives 32 and 15. Empty text gives no bytes and succeeds, and a comma at the end is
// accepted. A third digit fails, as a comma is expected there.
bool readHexBytes(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at >= text.size()) break;
        if (hexDigit(text[at]) < 0) return false;
        int value = hexDigit(text[at++]);
        if (at < text.size() && hexDigit(text[at]) >= 0) value = value * 16 + hexDigit(text[at++]);
        out.push_back(uint8_t(value));
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        if (at < text.size() && text[at++] != ',') return false;
    }
    return true;
}

bool parseValueLine(const std::string& line, RegistryValue& value) {
    size_t at = 0;
    if (!readQuoted(line, at, value.name) || at >= line.size() || line[at] != '=') return false;
    ++at;
    if (at < line.size() && line[at] == '"') {
        std::string text;
        if (!readQuoted(line, at, text) || line.find_first_not_of(" \t", at) != std::string::npos)
            return false;
        value.type = RegistryValue::Text;
        value.data.assign(text.begin(), text.end());
        return true;
    }
    const std::string rest = line.substr(at);
    if (rest.rfind("hex:", 0) == 0) {
        value.type = RegistryValue::Binary;
        return readHexBytes(rest.substr(4), value.data);
    }
    // Fourteen characters are the six of "dword:" and exactly eight digits.
    if (rest.rfind("dword:", 0) == 0 && rest.size() == 14) {
        uint32_t v = 0;
        for (size_t i = 6; i < 14; ++i) {
            if (hexDigit(rest[i]) < 0) return false;
            v = v * 16 + uint32_t(hexDigit(rest[i]));
        }
        value.type = RegistryValue::Dword;
        // Stored lowest byte first, independent of the machine: "0000000f" becomes 0f 00 00 00.
        value.data = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return true;
    }
    return false;
}

} // namespace

std::optional<RegistryDocument> parseRegistryText(const std::string& text) {
    const std::vector<std::string> lines = logicalLines(text);
    size_t at = 0;
    while (at < lines.size() && lines[at].find_first_not_of(" \t") == std::string::npos) ++at;
    // Blank lines may precede the header, but the header line itself must match exactly.
    if (at == lines.size() || lines[at] != "REGEDIT4") return std::nullopt;
    RegistryDocument doc;
    for (++at; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';') continue;
        if (line.front() == '[') {
            // The shortest section line has one character between its brackets, so "[]" is
            // refused. Only the outer brackets are removed, and a key may contain others.
            if (line.back() != ']' || line.size() < 3) return std::nullopt;
            doc.section(line.substr(1, line.size() - 2));
            continue;
        }
        RegistryValue value;
        // A value needs a section to belong to, so one before the first section makes the text
        // unreadable.
        if (doc.sections.empty() || !parseValueLine(line, value)) return std::nullopt;
        doc.sections.back().set(std::move(value));
    }
    return doc;
}

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Escapes just the two characters that readQuoted unescapes, so names and texts come back
        // unchanged from it.
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// hex:xx,xx,... wrapped with ",\" so no line grows past 80 characters.
std::string hexList(const std::string& prefix, const std::vector<uint8_t>& bytes) {
    std::string out = prefix;
    size_t column = out.size();
    char digits[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
        column += 2;
        // Leaving before the comma keeps the last byte from being followed by a separator or a
        // wrap.
        if (i + 1 == bytes.size()) break;
        out += ',';
        ++column;
        // Up to column 76 another byte and its comma still fit: they reach at most 79, and the
        // backslash makes 80. The new line starts at column 2, after its two blanks.
        if (column > 76) {
            out += "\\\r\n  ";
            column = 2;
        }
    }
    return out;
}

} // namespace

std::string writeRegistryText(const RegistryDocument& document) {
    std::string out = "REGEDIT4\r\n";
    for (const auto& section : document.sections) {
        out += "\r\n[" + section.key + "]\r\n";
        for (const auto& v : section.values) {
            std::string line = quoted(v.name) + "=";
            // A Dword whose data is not four bytes long falls through to the hex form and is read
            // back as Binary.
            if (v.type == RegistryValue::Text) {
                line += quoted(std::string(v.data.begin(), v.data.end()));
            } else if (v.type == RegistryValue::Dword && v.data.size() == 4) {
                char digits[16];
                // Puts the bytes together again from the lowest: 0f 00 00 00 gives
                // "dword:0000000f". The top byte is made unsigned first, because as a promoted int
                // a value from 0x80 up would be shifted into the sign bit.
                std::snprintf(
                    digits, sizeof digits, "dword:%08x",
                    unsigned(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | unsigned(v.data[3]) << 24));
                line += digits;
            } else {
                line = hexList(line + "hex:", v.data);
            }
            out += line + "\r\n";
        }
    }
    return out;
}

} // namespace kax
