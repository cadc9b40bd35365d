// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "resources/Language.h"

#include <algorithm>
#include <cstdio>

namespace kax {

// Turns the stored list of named values into a Settings and back. parseSettings starts from a base
// and replaces a field only when its value is present and passes its check, so missing or damaged
// values leave the base standing. The sound and display texts begin with a version number and go
// through NumberReader and a list of FieldRule checks. formatSettings writes the forms these
// readers accept, so a change to one side needs the same change on the other.
const char* const DefaultRecipient = "highscore@kax-game.de";
const char* const DefaultMoreGamesLink = "https://wiki.debian.org/Games";

namespace {

constexpr const char* CrosshairColourNames[CrosshairColourCount] = {"red", "yellow", "white", "cyan"};

// The original store refused text values that did not fit a 2048-byte buffer.
constexpr size_t TextBufferSize = 2048;

// Whitespace-separated decimal integers, read as a C++ input stream reads them.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // The next number, modulo 2^32 (so 4294967295 and -1 read alike); nullopt when none can be read.
    std::optional<uint32_t> next() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
        // The scan runs ahead in p, and at_ follows only on success, so after a failed read the
        // reader still stands at the text it could not use.
        size_t p = at_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        const size_t digits = p;
        uint64_t value = 0;
        // The largest 19-digit number, 9999999999999999999, still fits in 64 bits, so value cannot
        // overflow. A 20th digit makes the read fail, leading zeros included.
        while (p < text_.size() && isDigit(text_[p]) && p - digits < 19)
            value = value * 10 + uint64_t(text_[p++] - '0');
        // Reached by an empty rest, a letter or a sign on its own.
        if (p == digits) return std::nullopt;
        if (p < text_.size() && isDigit(text_[p])) return std::nullopt; // too long for any field
        at_ = p;
        return static_cast<uint32_t>(negative ? 0 - value : value);
    }
    void skipOne() {
        if (at_ < text_.size()) ++at_;
    }

private:
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Only a view: the text must outlive the reader.
    std::string_view text_;
    size_t at_ = 0;
};

// One field of a versioned text: where it goes and which numbers the game can use.
struct FieldRule {
    // Points into the caller's settings and is written only after usable accepts the number.
    uint32_t* field;
    bool (*usable)(uint32_t);
};

// For the sound device, where -1 must pass too.
bool anyNumber(uint32_t) {
    return true;
}
bool isSwitch(uint32_t v) {
    return v <= 1;
}
bool isSampleRate(uint32_t v) {
    return v == 11025 || v == 22050;
}
bool isVolume(uint32_t v) {
    return v <= 15;
}
// The default is also the shortest timeout accepted, so a stored value can only lengthen it.
bool isMailTimeout(uint32_t v) {
    return v >= SettingsMailTimeoutDefault && v <= SettingsMailTimeoutLongest;
}
bool isColourDepth(uint32_t v) {
    return v == 16 || v == 24 || v == 32;
}

// Reads "version f1 f2 ..." into the fields in order, stopping at the first unreadable number; a
// number a field cannot use leaves that field alone.
template <size_t N>
void readVersionedFields(std::string_view text, uint32_t version, const FieldRule (&rules)[N]) {
    NumberReader reader(text);
    auto stored = reader.next();
    // Another version may order its fields differently, so none of them is read.
    if (!stored || *stored != version) return;
    // Steps over the one character after the version, whatever it is; further spaces are skipped
    // by next.
    reader.skipOne();
    for (const FieldRule& rule : rules) {
        auto number = reader.next();
        // Fields already read keep their new values; this one and those after it keep the base's.
        if (!number) return;
        // With "3 -1 1 0 44100 1 9" the rate 44100 is refused and the base's rate stays, while
        // stereo and volume after it are still taken.
        if (rule.usable(*number)) *rule.field = *number;
    }
}

// The first value of that name wins. The pointer goes into the caller's vector and holds only
// while that is unchanged.
const RegistryValue* findValue(const std::vector<RegistryValue>& values, const char* name) {
    auto it =
        std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return v.name == name; });
    return it == values.end() ? nullptr : &*it;
}

// A text value's characters up to its length or a zero byte; nullopt when missing or not text.
std::optional<std::string> textOf(const std::vector<RegistryValue>& values, const char* name) {
    const RegistryValue* value = findValue(values, name);
    // The limit counts the raw bytes before the cut at the zero byte: 2047 pass, 2048 do not.
    if (value == nullptr || value->type != RegistryValue::Text || value->data.size() >= TextBufferSize)
        return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    return text.substr(0, text.find('\0'));
}

} // namespace

const char* crosshairColourName(CrosshairColour colour) {
    // A colour out of range gives "red", so formatSettings always has a valid name to store.
    return colour < CrosshairColourCount ? CrosshairColourNames[colour] : CrosshairColourNames[0];
}

std::optional<CrosshairColour> crosshairColourOfName(std::string_view name) {
    for (unsigned c = 0; c < CrosshairColourCount; ++c)
        if (name == CrosshairColourNames[c]) return CrosshairColour(c);
    return std::nullopt;
}

SoundSettings parseSoundText(std::string_view text, SoundSettings base) {
    // FieldRule takes unsigned fields only, so the signed device number passes through a copy and
    // is converted back after reading.
    uint32_t device = uint32_t(base.waveDevice);
    const FieldRule rules[] = {{&device, anyNumber},           {&base.soundEnabled, isSwitch},
                               {&base.musicEnabled, isSwitch}, {&base.sampleRate, isSampleRate},
                               {&base.stereo, isSwitch},       {&base.volume, isVolume}};
    readVersionedFields(text, 3, rules);
    base.waveDevice = int32_t(device);
    return base;
}

std::string formatSoundText(const SoundSettings& s) {
    char text[96];
    // The device is written unsigned: -1 becomes 4294967295, which NumberReader turns back into
    // the same 32 bits. Even the longest numbers stay well within the 96 characters.
    std::snprintf(text, sizeof text, "3 %u %d %d %u %d %u", uint32_t(s.waveDevice), int32_t(s.soundEnabled),
                  int32_t(s.musicEnabled), s.sampleRate, int32_t(s.stereo), s.volume);
    return text;
}

uint32_t parseDisplayText(std::string_view text, uint32_t base) {
    // base is this function's own copy, so the rule may write straight into it.
    const FieldRule rules[] = {{&base, isColourDepth}};
    readVersionedFields(text, 1, rules);
    return base;
}

std::string formatDisplayText(uint32_t colourDepth) {
    return "1 " + std::to_string(colourDepth);
}

Settings parseSettings(const std::vector<RegistryValue>& values, Settings base) {
    if (auto text = textOf(values, SettingsValueSound)) base.sound = parseSoundText(*text, base.sound);
    if (auto text = textOf(values, SettingsValueDisplay))
        base.colourDepth = parseDisplayText(*text, base.colourDepth);
    // The three bytes take whatever the value holds; a longer value does not fit and changes nothing.
    if (const RegistryValue* keys = findValue(values, SettingsValueKeys);
        keys != nullptr && keys->data.size() <= base.gameKeys.size())
        std::copy(keys->data.begin(), keys->data.end(), base.gameKeys.begin());
    // Only a block of exactly the right size is taken; its rows are not examined here.
    if (const RegistryValue* table = findValue(values, SettingsValueHighscores);
        table != nullptr && table->data.size() == SettingsHighscoreBytes)
        base.highscoreRows = table->data;
    // An empty recipient counts as not set, since the contact link's "mailto:" fallback is built
    // from it.
    if (auto text = textOf(values, SettingsValueRecipient); text && !text->empty()) base.recipient = *text;
    if (auto text = textOf(values, SettingsValueMailTimeout)) {
        auto seconds = NumberReader(*text).next();
        if (seconds && isMailTimeout(*seconds)) base.mailTimeoutSeconds = *seconds;
    }
    // An empty link is a choice of its own (the built-in target), so it is read as it is.
    if (auto text = textOf(values, SettingsValueHomepageLink)) base.homepageLink = *text;
    if (auto text = textOf(values, SettingsValueContactLink)) base.contactLink = *text;
    if (auto text = textOf(values, SettingsValueMoreGamesLink); text && !text->empty())
        base.moreGamesLink = *text;
    if (auto text = textOf(values, SettingsValueRenderer); text && !text->empty()) base.renderer = *text;
    if (auto text = textOf(values, SettingsValueCrosshair))
        base.crosshairColour = crosshairColourOfName(*text).value_or(base.crosshairColour);
    // Compared as text, so "01" or " 1" changes nothing, whereas the full-screen value below goes
    // through NumberReader and accepts both.
    if (auto text = textOf(values, SettingsValueCaptions); text && (*text == "0" || *text == "1"))
        base.captions = *text == "1";
    // The code is stored as text, and an unknown or empty one keeps the base's.
    if (auto text = textOf(values, SettingsValueLanguage); text && languageOfCode(*text))
        base.language = *text;
    if (auto text = textOf(values, SettingsValueFullScreen)) {
        auto on = NumberReader(*text).next();
        if (on && isSwitch(*on)) base.fullScreen = *on;
    }
    // Any text is taken, even an empty one.
    if (auto text = textOf(values, SettingsValueChampionDemo)) base.championDemo = *text;
    return base;
}

// The renderer and the champion demo are read by parseSettings but are not in this list, so
// storeSettings does not pass on a change to them.
std::vector<RegistryValue> formatSettings(const Settings& s) {
    std::vector<RegistryValue> values = {
        SettingsStore::text(SettingsValueSound, formatSoundText(s.sound)),
        SettingsStore::text(SettingsValueDisplay, formatDisplayText(s.colourDepth)),
        SettingsStore::binary(SettingsValueKeys, s.gameKeys.data(), s.gameKeys.size()),
    };
    // Rows of another size are left out, as parseSettings would ignore them.
    if (s.highscoreRows.size() == SettingsHighscoreBytes)
        values.push_back(
            SettingsStore::binary(SettingsValueHighscores, s.highscoreRows.data(), s.highscoreRows.size()));
    values.push_back(SettingsStore::text(SettingsValueRecipient, s.recipient));
    values.push_back(SettingsStore::text(SettingsValueMailTimeout, std::to_string(s.mailTimeoutSeconds)));
    values.push_back(SettingsStore::text(SettingsValueHomepageLink, s.homepageLink));
    values.push_back(SettingsStore::text(SettingsValueContactLink, s.contactLink));
    values.push_back(SettingsStore::text(SettingsValueMoreGamesLink, s.moreGamesLink));
    values.push_back(SettingsStore::text(SettingsValueCrosshair, crosshairColourName(s.crosshairColour)));
    values.push_back(SettingsStore::text(SettingsValueCaptions, s.captions ? "1" : "0"));
    values.push_back(SettingsStore::text(SettingsValueLanguage, s.language));
    values.push_back(SettingsStore::text(SettingsValueFullScreen, s.fullScreen != 0 ? "1" : "0"));
    return values;
}

std::string closingLinkTarget(const Settings& s, ClosingLink link) {
    switch (link) {
    case ClosingLinkHomepage:
        // Without a link of its own the homepage opens the manual as a local file.
        return s.homepageLink.empty() ? fileUrl(manualPath()) : s.homepageLink;
    case ClosingLinkContact:
        return s.contactLink.empty() ? "mailto:" + s.recipient : s.contactLink;
    case ClosingLinkMoreGames:
        // Needs no fallback for a loaded setting, since parseSettings never takes an empty text
        // for it.
        return s.moreGamesLink;
    }
    // Reached only by a value that is none of the three links.
    return {};
}

Settings loadSettings(const SettingsStore& store) {
    // The base is a default Settings, so an empty store yields the defaults.
    return parseSettings(store.readAll());
}

bool storeSettings(SettingsStore& store, const Settings& settings) {
    return store.write(formatSettings(settings));
}

} // namespace kax
