// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub between games: the welcome sign, the table (with the new row of a finished game open for
// the player's name, and the rows whose run can be watched), the rules text, the sound switch, the
// options board, and the buttons that start a game or quit through the closing picture.

#include "graphics/ImageSet.h"
#include "hub/HubContent.h"
#include "hub/HubLayout.h"
#include "hub/NameEditor.h"
#include "hub/RulesScroll.h"
#include "options/OptionsBoard.h"
#include "scene/Services.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kax {

class HighscoreScene final : public Scene {
public:
    explicit HighscoreScene(Services& services) : services_(services) {}

    // Loads the pictures and the rules text and shows the start state; with a finished game's score
    // the score goes into the table and its row opens for the name (or the hub says it was too low).
    void enter(const SceneRequest& request) override;
    void leave() override;
    void update(uint32_t elapsedMs) override;
    void onKey(uint8_t vk, bool down) override;
    // Only the left button does anything.
    void onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) override;
    void onMouseMove(int32_t x, int32_t y) override;
    // The wheel scrolls the rules.
    void onMouseWheel(int32_t notches) override;
    // While naming, the d-pad writes the name (up and down through the characters, left and right
    // between places) and A confirms it; the options board and the table take buttons of their own.
    bool onPadButton(uint8_t button, bool down) override;
    PointerFrame pointerFrame(int32_t, int32_t) const override { return PointerFrameArrow; }

    // Shows a state; parameter is the new row for HubNaming (the score for HubScoreNotPlaced).
    void setState(HubState newState, int32_t parameter);

    HubState state() const { return state_; }
    int32_t stateParameter() const { return stateParameter_; }
    bool entered() const { return images_.loaded(); }
    // The button held down with the left button, as an index into the state's list; -1 for none.
    int32_t pressedButton() const { return pressedButton_; }
    const RulesScroll& rulesScroll() const { return scroll_; }
    // The laid-out rules; laid out when the rules are first shown after enter.
    const std::vector<std::string_view>& rulesLines() const { return rulesLines_; }
    const OptionsBoard& optionsBoard() const { return options_; }
    // In the table: the row with a run that the pointer, the keys or the d-pad chose; -1 for none.
    int32_t chosenRow() const { return chosenRow_; }
    // The row of the table under (x, y); -1 for none.
    static int32_t tableRowAt(int32_t x, int32_t y);

private:
    const HubStateLayout& layout() const { return HubLayouts[state_]; }
    void placeScore(int32_t score);
    HubSoundState soundState() const;
    // Whether the normal frame of the state's button index holds (x, y).
    bool buttonHolds(size_t index, int32_t x, int32_t y) const;
    // The first button of the state's list that holds (x, y); -1 for none.
    int32_t buttonAt(int32_t x, int32_t y) const;
    void click(const MenuButton& button);
    void confirmName();
    void onRulesKey(uint8_t vk);
    void onOptionsOutcome(const OptionValues& before, BoardOutcome outcome);
    bool onOptionsPadButton(uint8_t button, bool down);
    // The table's rows that have a recorded run, bit k for row k.
    uint32_t rowsWithRuns() const;
    // The next row with a run above (by 1) or below (by -1) the chosen one; none left keeps it.
    void stepChosenRow(int32_t by);
    void onTableKey(uint8_t vk);
    bool onTablePadButton(uint8_t button, bool down);
    // Watches the row's run, when it has one; true when it does.
    bool watchRow(int32_t row);
    // Lays the rules text out with the rules font, once per enter.
    void layOutRulesOnce();
    void draw();
    void drawButtons(Surface& back);

    Services& services_;
    ImageSet images_{highscoreImages};
    ArchiveEntry rulesText_;
    std::vector<std::string_view> rulesLines_;
    bool rulesLaidOut_ = false;
    RulesScroll scroll_;
    NameEditor editor_;
    OptionsBoard options_;
    int32_t chosenRow_ = -1;
    HubState state_ = HubStart;
    int32_t stateParameter_ = 0;
    int32_t pressedButton_ = -1;
};

} // namespace kax
