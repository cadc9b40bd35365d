// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsDrawing.h"

#include "graphics/FontText.h"
#include "graphics/SpriteDraw.h"
#include "options/MenuContent.h"
#include "options/OptionsTexts.h"

#include <string>

namespace kax {
namespace {

// Paints the options board and the pause panel onto the back surface from the state of
// OptionsBoard and PausePanel, which it reads but doesn't change. Each function draws its board
// frame first, since the texts and buttons lie on top of it, then the rows or buttons, then the
// hint below. Row positions come from the same functions the board uses to find the row under the
// pointer, so picture and hit areas move together.
constexpr int32_t LabelX = 76;
constexpr int32_t ValueX = 330;
constexpr int32_t NoteBaseline = 364, HintBaseline = 384;
constexpr int32_t PauseHintBaseline = 326;
// Measuring and drawing share this limit, so a centred text is placed by the width of what is
// drawn.
constexpr uint32_t MaxText = 64;

// Indexed by OptionRow, so a row added or moved there needs the same change here.
constexpr OptionText RowLabels[OptionRowCount] = {
    TextSound,    TextMusic,     TextScreen,  TextLanguage, TextRenderer, TextCrosshair,
    TextCaptions, TextKeyWeapon, TextKeyLeft, TextKeyRight, TextBack,
};
// Indexed by the pause choice, in the order of the buttons from buttonTop(0) on.
constexpr OptionText PauseLabels[PauseChoiceCount] = {TextResume, TextOptions, TextToHub};

int32_t widthOf(const ImageSet& images, uint32_t font, const char* text) {
    return int32_t(textWidth(FontView::of(images.slot(font)), text, MaxText));
}

void drawCentred(const ImageSet& images, Surface& back, uint32_t font, const char* text, int32_t centre,
                 int32_t baseline) {
    // A text 101 pixels wide centred on 332 starts at 332 - 50 = 282.
    drawText(images, back, font, text, MaxText, centre - widthOf(images, font, text) / 2, baseline);
}

} // namespace

void drawOptionsBoard(const ImageSet& images, Surface& back, const OptionsBoard& board) {
    drawFrameAt(back, images, MenuImageSheet, MenuFrameOptionsBoard, 0, 0);
    for (uint32_t row = 0; row < OptionRowCount; ++row) {
        const uint32_t font = row == board.selected() ? MenuImageChosenFont : MenuImageFont;
        const int32_t baseline = OptionsBoard::rowBaseline(row);
        const std::string value = board.valueText(row);
        drawText(images, back, font, optionText(RowLabels[row]), MaxText, LabelX, baseline);
        if (!value.empty()) {
            // The chosen value sits between arrows that say it can be changed.
            const std::string shown =
                row == board.selected() && !board.waitingForKey() ? "< " + value + " >" : value;
            drawText(images, back, font, shown.c_str(), MaxText, ValueX, baseline);
        }
    }
    // One line serves both notes; a refused key comes first and hides the one about the next
    // start.
    const char* note = board.keyRefused()               ? optionText(TextKeyFixed)
                       : board.takesEffectAtNextStart() ? optionText(TextNextStart)
                                                        : nullptr;
    // 332 is the middle of the rows' span, (56 + 608) / 2.
    if (note != nullptr) drawCentred(images, back, MenuImageChosenFont, note, 332, NoteBaseline);
    drawCentred(images, back, MenuImageSmallFont, optionText(TextBoardHint), 332, HintBaseline);
}

void drawPausePanel(const ImageSet& images, Surface& back, const PausePanel& panel) {
    drawFrameAt(back, images, MenuImageSheet, MenuFramePauseBoard, 0, 0);
    for (uint32_t c = 0; c < PauseChoiceCount; ++c) {
        const int32_t top = PausePanel::buttonTop(c);
        const bool lit = c == panel.chosen();
        drawFrameAt(back, images, MenuImageSheet, lit ? MenuFramePlaqueLit : MenuFramePlaque,
                    PausePanel::ButtonLeft, top);
        // The label is centred at ButtonLeft + 110, its baseline at top + 24: half the button's
        // height plus 6, because text is placed by its baseline and not its middle.
        drawCentred(images, back, MenuImageFont, optionText(PauseLabels[c]),
                    PausePanel::ButtonLeft + MenuPlaqueWidth / 2, top + MenuPlaqueHeight / 2 + 6);
    }
    drawCentred(images, back, MenuImageSmallFont, optionText(TextPausedHint), 320, PauseHintBaseline);
}

} // namespace kax
