// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's send button: the page asks the game for the player's best row with its run, made
// into the same message and sealed run as the mail, and posts them to a collector itself.

#include "app/RunStore.h"
#include "app/ScoreSubmission.h"
#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Text.h"

#include <emscripten/emscripten.h>
#include <string>

namespace kax {
namespace {

// A JSON string of text, which is ASCII armour or a name in UTF-8.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uint8_t(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string field(const char* utf8) {
    return utf8ToCp1252(utf8 == nullptr ? "" : utf8).substr(0, HighscoreFieldMaxLength);
}

// {"message", "run", "score", "player"} for the collector's POST /submit, or {"failure": why}:
// "no own score" or "not composed".
std::string submissionJson(const std::string& settingsFile, const char* name, const char* mail) {
    const SettingsStore store = settingsFile.empty() ? SettingsStore() : SettingsStore(settingsFile);
    const std::optional<RowRun> own = scoreToSend(loadSettings(store), runsFolderFor(settingsFile));
    if (!own) return R"({"failure":"no own score"})";
    StorageArchive archive;
    const bool opened = archive.open(archivePath()).ok();
    const auto score = uint32_t(own->row.score());
    const std::optional<ScoreSubmission> composed =
        composeSubmission(opened ? &archive : nullptr, {own->row.name(), field(name), field(mail)}, score,
                          own->run, "highscore submission");
    if (!composed) return R"({"failure":"not composed"})";
    return "{\"message\":" + jsonString(composed->message) + ",\"run\":" + jsonString(composed->run) +
           ",\"score\":" + std::to_string(score) +
           ",\"player\":" + jsonString(cp1252ToUtf8(own->row.name())) + "}";
}

} // namespace
} // namespace kax

// The settings file the game plays over (empty: the player's own), and the player's name and mail
// address as typed on the page. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kaxScoreSubmission(const char* settingsFile, const char* name,
                                                               const char* mail) {
    static std::string json;
    json = kax::submissionJson(settingsFile == nullptr ? "" : settingsFile, name, mail);
    return json.c_str();
}
