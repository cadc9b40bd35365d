// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/LeaderboardPage.h"

#include <ctime>

namespace kax {

namespace {

// The hub's colours: the sky's sunburst, the dark board with its wooden frame, the red banner
// with gold letters, the light table text and the bright yellow of the row being named, which
// marks first place here.
constexpr const char* PageStyle = R"(
html { background: #5cb0e8; }
body {
  margin: 0; min-height: 100vh; font-family: "DejaVu Sans", Verdana, sans-serif; color: #fcf4dc;
  background: repeating-conic-gradient(from 0deg at 50% 30%, #5cb0e8 0deg 7.5deg, #78c4f0 7.5deg 15deg);
}
main { max-width: 640px; margin: 0 auto; padding: 24px 16px 40px; }
h1 {
  margin: 0 auto 20px; width: 240px; padding: 6px 0; text-align: center; font-family: "DejaVu Serif", Georgia, serif;
  font-size: 30px; letter-spacing: 2px; color: #fcce50; background: #dc3832; border: 2px solid #26191e;
  border-radius: 4px;
}
.board { background: #222e56; border: 8px solid #965e32; border-radius: 6px; padding: 12px 16px; }
table { width: 100%; border-collapse: collapse; font-weight: bold; font-size: 17px; }
th { color: #fcce50; text-align: left; padding: 6px 8px; border-bottom: 2px solid #965e32; }
td { padding: 6px 8px; overflow-wrap: anywhere; }
td.place, td.score, th.place, th.score { text-align: right; white-space: nowrap; }
td.date, td.run { white-space: nowrap; }
td.run a { color: #fcce50; }
tr.first td.run a { color: #26191e; }
span.unverified { font-weight: normal; font-size: 13px; }
tr.row:nth-child(even) { background: #2c3a6a; }
tr.row:nth-child(odd) { background: #26335f; }
tr.first { background: #fdfd00; color: #26191e; }
p.empty { text-align: center; font-size: 17px; }
p.stand { text-align: center; font-size: 12px; color: #26191e; }
)";

// The tables below fill these fields by position, so a new field must be added at the same place
// in both languages. The texts go into the page unescaped and must not hold markup characters.
struct PageTexts {
    const char *lang, *title, *place, *name, *points, *date, *run, *watch, *unverified, *empty, *stand;
};
constexpr PageTexts German = {
    "de",        "Kax – Bestenliste",      "Platz", "Name", "Punkte", "Datum", "Lauf", "ansehen",
    "ungeprüft", "Noch keine Highscores.", "Stand:"};
constexpr PageTexts English = {
    "en",         "Kax – Leaderboard",  "Place", "Name", "Points", "Date", "Run", "watch",
    "unverified", "No highscores yet.", "As of:"};

// The cells must come in the order of the header row that leaderboardPage writes: place, name,
// points, date, run.
void appendRow(std::string& page, const RankedScore& row, const PageTexts& texts) {
    // First place gets its own class instead of an additional one: the striped tr.row:nth-child
    // rules are more specific than tr.first and would override its yellow background.
    page += row.place == 1 ? "<tr class=\"first\">" : "<tr class=\"row\">";
    page += "<td class=\"place\">" + std::to_string(row.place) + ".</td>";
    // The name is cut before it is escaped. The other way round, the cut would count the letters
    // of a reference such as "&amp;" and could split it.
    page += "<td class=\"name\">" + escapeHtml(tableName(row.game));
    if (row.status == ScoreStatus::Unverified)
        page += std::string(" <span class=\"unverified\">(") + texts.unverified + ")</span>";
    page += "</td><td class=\"score\">" + std::to_string(row.score) + "</td>";
    page += "<td class=\"date\">" + utcText(row.received, true) + "</td><td class=\"run\">";
    // A row without a published run still gets its cell, left empty, so the columns stay in line.
    if (isPublishedRun(row)) page += "<a href=\"" + runFileName(row) + "\" download>" + texts.watch + "</a>";
    page += "</td></tr>\n";
}

} // namespace

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Each input character is looked at once and the output is never scanned again, so "<"
        // becomes "&lt;" and not "&amp;lt;". Bytes of multi-byte UTF-8 characters are all 0x80 or
        // above and pass through unchanged.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string utcText(int64_t seconds, bool dateOnly) {
    const time_t t = time_t(seconds);
    tm utc{};
    gmtime_r(&t, &utc);
    // The longer format needs 20 characters and the terminating zero for a four-digit year, so 40
    // leaves room to spare.
    char text[40];
    std::strftime(text, sizeof text, dateOnly ? "%Y-%m-%d" : "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::string tableName(std::string_view utf8) {
    // The loop stops at the first byte of character number 11, so the cut never falls inside a
    // character. With eleven two-byte letters it stops at byte 20 and keeps ten whole letters; a
    // shorter name runs to its end and is kept whole.
    size_t characters = 0, at = 0;
    // A character starts at every byte that is not a UTF-8 continuation byte.
    for (; at < utf8.size(); ++at)
        if ((uint8_t(utf8[at]) & 0xC0) != 0x80 && characters++ == LeaderboardNameLength) break;
    return std::string(utf8.substr(0, at));
}

// Named by the row's id and not its place, so a run keeps its file name when the ranking shifts.
// The name holds only letters, digits, "-" and ".", which is why appendRow can put it into the
// link unescaped.
std::string runFileName(const RankedScore& row) {
    return "run-" + std::to_string(row.id) + ".dem";
}

std::string leaderboardPage(const std::vector<RankedScore>& rows, int64_t generated, PageLanguage language) {
    // German serves every value other than English.
    const PageTexts& texts = language == PageLanguage::English ? English : German;
    // The policy forbids the page to load anything; 'unsafe-inline' for styles is the one
    // exception, without which browsers would ignore the style block below.
    std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + texts.lang +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">\n"
                       "<title>" +
                       texts.title + "</title>\n<style>";
    page += PageStyle;
    page += "</style>\n</head>\n<body>\n<main>\n<h1>KAX</h1>\n<div class=\"board\">\n";
    if (rows.empty()) {
        page += std::string("<p class=\"empty\">") + texts.empty + "</p>\n";
    } else {
        page += std::string("<table>\n<thead><tr><th class=\"place\">") + texts.place + "</th><th>" +
                texts.name + "</th><th class=\"score\">" + texts.points + "</th><th>" + texts.date +
                "</th><th>" + texts.run + "</th></tr></thead>\n<tbody>\n";
        // Rows appear in the order they are passed; nothing here sorts them or checks their
        // places.
        for (const RankedScore& row : rows) appendRow(page, row, texts);
        page += "</tbody>\n</table>\n";
    }
    // The time comes from the caller and not from the clock, so the same rows, time and language
    // give the same page.
    page += std::string("</div>\n<p class=\"stand\">") + texts.stand + " " + utcText(generated, false) +
            "</p>\n</main>\n</body>\n</html>\n";
    return page;
}

} // namespace kax
