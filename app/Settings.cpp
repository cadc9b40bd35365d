// The settings and the highscore table on the key-value store: value names, text formats and byte
// layouts as the game has always stored them. Nothing here reports an error: a missing or
// unreadable value leaves the field as it was.

#include "app/Application.h"

#include <cstdio>
#include <optional>
#include <string>

namespace kax {

namespace {

// The registry's text query fails for values that do not fit its 2048-byte buffer.
constexpr size_t TextBufferSize = 2048;

// Reads whitespace-separated decimal integers from a text value, like a C++ input stream does.
class NumberReader {
public:
    explicit NumberReader(std::string text) : text_(std::move(text)) {}

    // The next number, modulo 2^32 (so 4294967295 and -1 read alike); nullopt when none can be read.
    std::optional<uint32_t> next() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
        size_t p = at_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        const size_t digits = p;
        uint64_t value = 0;
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9' && p - digits < 19)
            value = value * 10 + uint64_t(text_[p++] - '0');
        if (p == digits) return std::nullopt;
        if (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') return std::nullopt; // too long
        at_ = p;
        return static_cast<uint32_t>(negative ? 0 - value : value);
    }
    void skipOne() {
        if (at_ < text_.size()) ++at_;
    }

private:
    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    std::string text_;
    size_t at_ = 0;
};

// A text value's characters up to its length or a zero byte; nullopt when missing or not text.
std::optional<std::string> readText(const SettingsStore& store, const char* name) {
    auto value = store.read(name);
    if (!value || value->type != RegistryValue::Text || value->data.size() >= TextBufferSize)
        return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    return text.substr(0, text.find('\0'));
}

// Reads "version f1 f2 ..." into the fields, in order, stopping at the first unreadable number.
template <size_t N>
void readVersionedFields(const SettingsStore& store, const char* name, uint32_t version,
                         uint32_t* (&fields)[N]) {
    auto text = readText(store, name);
    if (!text) return;
    NumberReader reader(*text);
    auto stored = reader.next();
    if (!stored || *stored != version) return;
    reader.skipOne();
    for (uint32_t* field : fields) {
        auto number = reader.next();
        if (!number) return;
        *field = *number;
    }
}

} // namespace

RegistryValue Application::highscoreValue() const {
    const auto bytes = highscores.rawBytes();
    return SettingsStore::binary("HiScore", bytes.data(), bytes.size());
}

void Application::loadSettings() {
    uint32_t device = uint32_t(waveDevice);
    uint32_t* soundFields[] = {&device, &soundEnabled, &musicEnabled, &sampleRate, &stereo, &volume};
    readVersionedFields(settings, "Sound", 3, soundFields);
    waveDevice = int32_t(device);
    uint32_t* displayFields[] = {&colourDepth};
    readVersionedFields(settings, "DDraw", 1, displayFields);

    settings.createKey();
    // The three bytes take whatever the value holds; a longer value does not fit and changes nothing.
    if (auto keys = settings.read("Key"); keys && keys->data.size() <= gameKeys.size())
        std::copy(keys->data.begin(), keys->data.end(), gameKeys.begin());
    loadHighscores();
}

void Application::loadHighscores() {
    settings.createKey();
    auto table = settings.read("HiScore");
    if (table) highscores.setRawBytes(table->data); // only a value of exactly 200 bytes replaces it
}

void Application::saveSettings() {
    char sound[96];
    std::snprintf(sound, sizeof sound, "3 %u %d %d %u %d %u", uint32_t(waveDevice), int32_t(soundEnabled),
                  int32_t(musicEnabled), sampleRate, int32_t(stereo), volume);
    char display[32];
    std::snprintf(display, sizeof display, "1 %u", colourDepth);
    settings.write({SettingsStore::text("Sound", sound), SettingsStore::text("DDraw", display),
                    SettingsStore::binary("Key", gameKeys.data(), gameKeys.size()), highscoreValue()});
}

void Application::saveHighscores() {
    settings.write(highscoreValue());
}

} // namespace kax
