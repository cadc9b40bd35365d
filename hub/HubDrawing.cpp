// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/HubDrawing.h"

#include "graphics/FontText.h"
#include "hub/RulesLayout.h"
#include "options/OptionsTexts.h"
#include "resources/Language.h"

#include <cstdio>

namespace kax {
namespace {

constexpr int32_t PlaceX = 170;
constexpr int32_t NameX = 220;
constexpr int32_t ScoreX = 440;
constexpr int32_t BottomRowBaseline = 370;
constexpr int32_t RowSpacing = 25;
constexpr int32_t NamingRowLift = 5; // the row being named sits this much higher
// and the rows above it this much more, leaving room for the prompt over the name
constexpr int32_t AboveNamingLift = 22;
constexpr int32_t PromptRise = 18; // the prompt's baseline over the naming row's
constexpr int32_t CaretWidth = 2;
constexpr uint32_t PromptMaxLength = 16;
constexpr int32_t RunMarkX = 152, RunMarkHalf = 5; // the run's mark before the place
constexpr int32_t RunHintX = 170, RunHintBaseline = 116;

// What the player is asked to type, in each language.
constexpr const char* NamePrompts[LanguageCount] = {"Dein Name:", "Your name:"};

constexpr int32_t RulesX = 60;
constexpr int32_t RulesFirstBaseline = 110;
constexpr int32_t RulesLineSpacing = 15;
constexpr int32_t RulesLastBaseline = 390; // exclusive

void drawRow(const ImageSet& images, Surface& back, uint32_t font, int32_t place, const char* name,
             int32_t score, int32_t baseline) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.", place);
    drawText(images, back, font, text, sizeof text, PlaceX, baseline);
    drawText(images, back, font, name, HighscoreEntryNameSize, NameX, baseline);
    std::snprintf(text, sizeof text, "%d", score);
    drawText(images, back, font, text, sizeof text, ScoreX, baseline);
}

// The name being typed: a prompt over it, ten places with "." for the empty ones, and a blinking
// caret before the place the next letter goes to, as tall as the font's capitals.
void drawNamingRow(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
                   const HighscoreEntry& entry, int32_t place, const NameEditor& editor, int32_t baseline) {
    drawText(images, back, HubImageRulesFont, NamePrompts[currentLanguage()], PromptMaxLength, NameX,
             baseline - PromptRise);
    char name[HighscoreEntryNameSize + 1] = {};
    const uint32_t length = nameLength(entry);
    for (uint32_t i = 0; i < HighscoreEntryNameSize; ++i) name[i] = i < length ? char(entry.bytes[i]) : '.';
    drawRow(images, back, HubImageNamingFont, place, name, entry.score(), baseline);
    if (!editor.cursorVisible()) return;
    const FontView font = FontView::of(images.slot(HubImageNamingFont));
    const int32_t penX = NameX + int32_t(textWidth(font, name, editor.cursor()));
    FramePlacement capital;
    Point advance;
    if (!glyphAt(font, uint8_t('M'), penX, baseline, capital, advance)) return;
    const Rect caret{penX - CaretWidth / 2, capital.rect.top, penX + CaretWidth / 2, baseline};
    back.fill(caret, colours.pixel(253, 253, 0));
}

} // namespace

int32_t tableRowBaseline(int32_t row) {
    return BottomRowBaseline - RowSpacing * row;
}

void drawRunMarks(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
                  uint32_t rowsWithRuns) {
    if (rowsWithRuns == 0) return;
    const uint32_t gold = colours.pixel(253, 253, 0);
    for (int32_t k = 0; k < HighscoreTableEntries; ++k) {
        if ((rowsWithRuns >> k & 1u) == 0) continue;
        // A small triangle pointing at the row, as a play button does.
        const int32_t middle = tableRowBaseline(k) - RunMarkHalf - 1;
        for (int32_t d = 0; d < RunMarkHalf; ++d)
            back.fill({RunMarkX, middle - RunMarkHalf + d, RunMarkX + d + 1, middle - RunMarkHalf + d + 1},
                      gold);
        for (int32_t d = 0; d <= RunMarkHalf; ++d)
            back.fill({RunMarkX, middle + d, RunMarkX + RunMarkHalf - d + 1, middle + d + 1}, gold);
    }
    drawText(images, back, HubImageRulesFont, optionText(TextWatchRun), 64, RunHintX, RunHintBaseline);
}

void drawTable(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
               const HighscoreTable& table, int32_t namingRow, const NameEditor& editor, int32_t chosenRow) {
    int32_t lift = 0;
    for (int32_t k = 0; k < HighscoreTableEntries; ++k) {
        const HighscoreEntry& entry = table.entry(k);
        const int32_t baseline = BottomRowBaseline - RowSpacing * k - lift;
        if (k == namingRow) {
            drawNamingRow(images, back, colours, entry, HighscoreTableEntries - k, editor,
                          baseline - NamingRowLift);
            lift = AboveNamingLift;
            continue;
        }
        drawRow(images, back, k == chosenRow ? HubImageNamingFont : HubImageTableFont,
                HighscoreTableEntries - k, reinterpret_cast<const char*>(entry.bytes.data()), entry.score(),
                baseline);
    }
}

void drawRules(const ImageSet& images, Surface& back, const PixelFormatTable& colours,
               const std::vector<std::string_view>& lines, const RulesScroll& scroll) {
    const FontView font = FontView::of(images.slot(HubImageRulesFont));
    int32_t baseline = RulesFirstBaseline;
    for (size_t n = scroll.top(); n < lines.size() && baseline < RulesLastBaseline; ++n) {
        std::string_view line = lines[n];
        line = line.substr(0, line.find('\0'));
        // Between tabs the text is drawn as it is; a tab moves the pen to the next stop.
        int32_t x = RulesX;
        while (!line.empty()) {
            const size_t tab = line.find('\t');
            const std::string_view piece = line.substr(0, tab);
            if (!piece.empty()) {
                drawText(images, back, HubImageRulesFont, piece.data(), uint32_t(piece.size()), x, baseline);
                x = rulesLineEnd(piece, font, x);
            }
            if (tab == std::string_view::npos) break;
            x = rulesLineEnd(line.substr(tab, 1), font, x);
            line.remove_prefix(tab + 1);
        }
        baseline += RulesLineSpacing;
    }

    const uint32_t orange = colours.pixel(255, 102, 0);
    back.fill({RulesBarLeft, RulesBarTop, RulesBarLeft + 1, RulesBarBottom}, orange);
    back.fill({RulesBarRight - 1, RulesBarTop, RulesBarRight, RulesBarBottom}, orange);
    back.fill(scroll.thumbRect(), scroll.dragging() ? colours.pixel(255, 255, 0) : orange);
}

} // namespace kax
