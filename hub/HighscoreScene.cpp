// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/HighscoreScene.h"

#include "graphics/SpriteDraw.h"
#include "hub/HubDrawing.h"
#include "hub/RulesLayout.h"
#include "options/OptionsDrawing.h"
#include "options/OptionsSession.h"
#include "platform/window/Events.h"
#include "platform/window/VirtualKeys.h"

namespace kax {
namespace {

// The effect every button click plays (the area shot's report).
constexpr uint32_t ClickEffect = 6;

// Where a row of the table is hit: across the board, and around its baseline.
constexpr int32_t TableLeft = 146, TableRight = 500;
// With a baseline at 100 the row takes y from 82 to 106; 107 is already outside.
constexpr int32_t RowAboveBaseline = 18, RowBelowBaseline = 7;

} // namespace

void HighscoreScene::enter(const SceneRequest& request) {
    if (!images_.loaded()) images_.loadAll(services_.storage, services_.display);
    rulesText_ = ArchiveEntry(&services_.storage);
    services_.storage.lookup("GameRules.txt", rulesText_); // a missing text is an empty page
    rulesLines_.clear();
    rulesLaidOut_ = false;
    // Set directly and not through setState: leave does not reset state_, so after leaving with
    // the options open setState would store them a second time.
    state_ = HubStart;
    stateParameter_ = 0;
    pressedButton_ = -1;
    if (request.gameScore) placeScore(*request.gameScore);
}

void HighscoreScene::onMouseWheel(int32_t notches) {
    if (state_ == HubRules) scroll_.wheel(notches);
}

// Inserts the score and shows the result. The second argument of setState is the new row in one
// case and the score itself in the other.
void HighscoreScene::placeScore(int32_t score) {
    const int place = services_.highscores.insertScore(score);
    if (place >= 0)
        setState(HubNaming, place);
    else
        setState(HubScoreNotPlaced, score);
}

void HighscoreScene::leave() {
    // Leaving the scene does not pass through setState, so an open options board has to be stored
    // here.
    if (state_ == HubOptions) storeOptions(options_, services_);
    images_.releaseAll();
    rulesLines_.clear();
    rulesLaidOut_ = false;
    rulesText_ = ArchiveEntry();
}

// Changes what the hub shows, with the closing work of the old state first and the opening work of
// the new one last. Going from the options to the options stores them and opens them afresh.
void HighscoreScene::setState(HubState newState, int32_t parameter) {
    if (state_ == HubOptions) storeOptions(options_, services_); // the board closes
    // An unknown value falls back to the start page.
    state_ = newState < HubStateCount ? newState : HubStart;
    // Only a row of the table can be named.
    if (state_ == HubNaming && (parameter < 0 || parameter >= HighscoreTableEntries)) state_ = HubStart;
    stateParameter_ = parameter;
    // Without a pressed button, a mouse release that comes after the change clicks nothing.
    pressedButton_ = -1;
    chosenRow_ = -1;
    if (state_ == HubNaming) editor_.start();
    if (state_ == HubRules) {
        // The lines must exist before the scroll position is reset, since it is given their
        // number.
        layOutRulesOnce();
        scroll_.reset(uint32_t(rulesLines_.size()));
    }
    if (state_ == HubOptions) openOptions(options_, services_);
}

HubSoundState HighscoreScene::soundState() const {
    return {services_.sound.available(), services_.sound.switchedOn()};
}

// Tells whether a point lies in a button's rectangle. Menu frames are placed with their hot spot
// at (0, 0), so the frame's own edges give its place on screen. The normal look is used whatever
// is drawn, which keeps the area the same while the button is hovered or pressed.
bool HighscoreScene::buttonHolds(size_t index, int32_t x, int32_t y) const {
    const uint8_t frame = layout().buttons[index].frame(ButtonLookNormal, soundState());
    FramePlacement placement;
    return frameRect(images_, HubImageMenu, frame, 0, 0, placement) && placement.rect.contains(x, y);
}

// Gives the first button in layout order that holds the point, or -1.
int32_t HighscoreScene::buttonAt(int32_t x, int32_t y) const {
    for (size_t i = 0; i < layout().buttons.size(); ++i)
        if (buttonHolds(i, x, y)) return int32_t(i);
    return -1;
}

// A button clicks on release, and only when the pointer is still on the button where the press
// began; moving off before letting go cancels it. Rows, scrolling and options react to the press
// itself, and only when no button was hit.
void HighscoreScene::onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) {
    if (button != 0) return;
    if (down) {
        pressedButton_ = buttonAt(x, y);
        if (pressedButton_ < 0 && state_ == HubRules) scroll_.press(x, y);
        if (pressedButton_ < 0 && state_ == HubTable) watchRow(tableRowAt(x, y));
        if (pressedButton_ < 0 && state_ == HubOptions) {
            // A copy from before the click, so that onOptionsOutcome can hand both old and new
            // values to applyOptions.
            const OptionValues before = options_.values();
            onOptionsOutcome(before, options_.onClick(x, y));
        }
        return;
    }
    const int32_t pressed = pressedButton_;
    // Cleared before the click is carried out, because the click may change the state or the
    // scene.
    pressedButton_ = -1;
    if (pressed < 0) {
        scroll_.release();
        return;
    }
    if (buttonHolds(size_t(pressed), x, y)) click(layout().buttons[size_t(pressed)]);
}

void HighscoreScene::onMouseMove(int32_t x, int32_t y) {
    if (state_ == HubRules && scroll_.dragging()) scroll_.dragTo(y);
    if (state_ == HubOptions) options_.onPointer(x, y);
    if (state_ == HubTable) {
        const int32_t row = tableRowAt(x, y);
        // Only rows with a run can be chosen. Moving the pointer off them keeps the last choice,
        // so the keys can go on from there.
        if (row >= 0 && (rowsWithRuns() >> row & 1u) != 0) chosenRow_ = row;
    }
}

// Gives the table row at a point, or -1 beside the board or between the rows' bands.
int32_t HighscoreScene::tableRowAt(int32_t x, int32_t y) {
    if (x < TableLeft || x >= TableRight) return -1;
    for (int32_t k = 0; k < HighscoreTableEntries; ++k) {
        const int32_t baseline = tableRowBaseline(k);
        if (y >= baseline - RowAboveBaseline && y < baseline + RowBelowBaseline) return k;
    }
    return -1;
}

// Gives a bit mask with bit k set when row k has a run: runs in rows 0 and 3 give 9. Drawing,
// hovering and stepping all use this one answer.
uint32_t HighscoreScene::rowsWithRuns() const {
    uint32_t rows = 0;
    for (int32_t k = 0; k < HighscoreTableEntries; ++k)
        if (services_.controls.hasRun(k)) rows |= 1u << k;
    return rows;
}

// Moves the choice to the next row with a run in the direction of by, 1 or -1. With runs in rows 0
// and 3, a step of 1 from row 0 passes 1 and 2 and takes 3; one more step runs past the end and
// leaves 3 chosen.
void HighscoreScene::stepChosenRow(int32_t by) {
    const uint32_t rows = rowsWithRuns();
    // From none, up starts at the bottom and down at the top.
    int32_t row = chosenRow_ >= 0 ? chosenRow_ + by : by > 0 ? 0 : HighscoreTableEntries - 1;
    for (; row >= 0 && row < HighscoreTableEntries; row += by)
        if ((rows >> row & 1u) != 0) {
            chosenRow_ = row;
            return;
        }
}

// Starts the run of a row and gives true; without a row (-1) or a run it gives false and plays no
// sound. onTableKey uses the false to close the table.
bool HighscoreScene::watchRow(int32_t row) {
    if (row < 0 || !services_.controls.hasRun(row)) return false;
    services_.sound.playEffect(ClickEffect);
    services_.controls.watchRun(row);
    return true;
}

void HighscoreScene::onTableKey(uint8_t vk) {
    switch (vk) {
    case VkUp:
    case VkDown:
        // Row 0 is the bottom row, so up means a higher number.
        stepChosenRow(vk == VkUp ? 1 : -1);
        break;
    case VkReturn:
        // When there is nothing to watch, Return leaves the table as Escape does.
        if (!watchRow(chosenRow_)) setState(HubStart, 0);
        break;
    case VkEscape:
        setState(HubStart, 0);
        break;
    default:
        break;
    }
}

// While a row has a run, up and down on the d-pad choose among them and A watches the chosen one.
bool HighscoreScene::onTablePadButton(uint8_t button, bool down) {
    if (rowsWithRuns() == 0) return false;
    switch (button) {
    case PadButtonUp:
    case PadButtonDown:
        if (down) stepChosenRow(button == PadButtonUp ? 1 : -1);
        // The release is taken along with the press, so it is not reported as unhandled.
        return true;
    case PadButtonA:
        if (chosenRow_ < 0) return false; // a click where the pointer is
        if (down) watchRow(chosenRow_);
        return true;
    default:
        return false;
    }
}

// Carries out a button's action. The click effect comes first, so switching the sound off still
// begins with its click.
void HighscoreScene::click(const MenuButton& button) {
    services_.sound.playEffect(ClickEffect);
    switch (button.action) {
    case HubActionNone:
        break;
    case HubActionQuit:
        services_.scenes.switchScene(SceneOutro);
        break;
    case HubActionNewGame:
        services_.scenes.switchScene(SceneGame);
        break;
    case HubActionRules:
        setState(HubRules, 0);
        break;
    case HubActionSound:
        if (services_.sound.available()) services_.sound.setSwitchedOn(!services_.sound.switchedOn());
        break;
    case HubActionTable:
        setState(HubTable, 0);
        break;
    case HubActionLineUp:
        scroll_.lineUp();
        break;
    case HubActionLineDown:
        scroll_.lineDown();
        break;
    case HubActionOptions:
        setState(HubOptions, 0);
        break;
    }
}

void HighscoreScene::onKey(uint8_t vk, bool down) {
    // Only presses count; a release does nothing in any state.
    if (!down) return;
    switch (state_) {
    case HubStart:
        if (vk == VkEscape) services_.scenes.switchScene(SceneOutro);
        break;
    // setState admits this state only with a row from 0 to HighscoreTableEntries - 1, so
    // stateParameter_ is a valid row here, in onPadButton and in confirmName.
    case HubNaming:
        if (vk == VkReturn || vk == VkEscape)
            confirmName(); // Escape confirms too: there is no way back to an unnamed row
        else
            editor_.onKey(services_.highscores.entry(stateParameter_), vk, vkToChar(vk));
        break;
    case HubTable:
        onTableKey(vk);
        break;
    case HubRules:
        onRulesKey(vk);
        break;
    case HubScoreNotPlaced:
        break;
    case HubOptions: {
        const OptionValues before = options_.values();
        onOptionsOutcome(before, options_.onKey(vk, services_.keyboard.isKeyDown(vk)));
        break;
    }
    }
}

// Every input to the options board, by mouse, key or pad, ends here. Closing needs no storing of
// its own, since setState stores the options when it leaves that state.
void HighscoreScene::onOptionsOutcome(const OptionValues& before, BoardOutcome outcome) {
    if (outcome == BoardOutcome::Changed) applyOptions(before, options_, services_);
    if (outcome == BoardOutcome::Closed) setState(HubStart, 0);
}

// Gives true when the hub has used the button. For the buttons it uses, press and release both
// give true, but only the press acts.
bool HighscoreScene::onPadButton(uint8_t button, bool down) {
    if (state_ == HubOptions) return onOptionsPadButton(button, down);
    if (state_ == HubTable) return onTablePadButton(button, down);
    if (state_ != HubNaming) return false;
    HighscoreEntry& entry = services_.highscores.entry(stateParameter_);
    switch (button) {
    case PadButtonUp:
    case PadButtonDown:
        if (down) editor_.stepCharacter(entry, button == PadButtonUp ? 1 : -1);
        return true;
    case PadButtonLeft:
    case PadButtonRight:
        // The cursor keys of the editor do the work; the 0 says that no character was typed.
        if (down) editor_.onKey(entry, button == PadButtonLeft ? VkLeft : VkRight, 0);
        return true;
    case PadButtonA:
        if (down) confirmName();
        return true;
    default:
        return false;
    }
}

bool HighscoreScene::onOptionsPadButton(uint8_t button, bool down) {
    if (!menuTakesPadButton(button)) return false;
    if (down) {
        const OptionValues before = options_.values();
        onOptionsOutcome(before, options_.onPadButton(button));
    }
    return true;
}

// The row is sealed and the table stored at once, so a crash later keeps the name.
void HighscoreScene::confirmName() {
    // Confirming comes before storing, so the stored row is the confirmed one.
    services_.highscores.confirmEntry(stateParameter_);
    storeNamedRow(services_, stateParameter_);
    // This comes last because it sets stateParameter_ to 0, and both calls above still need the
    // row.
    setState(HubStart, 0);
}

void HighscoreScene::onRulesKey(uint8_t vk) {
    switch (vk) {
    case VkPrior:
        scroll_.pageUp();
        break;
    case VkNext:
        scroll_.pageDown();
        break;
    case VkEnd:
        scroll_.toEnd();
        break;
    case VkHome:
        scroll_.toStart();
        break;
    case VkUp:
        scroll_.lineUp();
        break;
    case VkDown:
        scroll_.lineDown();
        break;
    case VkReturn:
    case VkEscape:
        setState(HubStart, 0);
        break;
    default:
        break;
    }
}

void HighscoreScene::layOutRulesOnce() {
    // Without images there is no font to measure with. The flag then stays unset, so a later call
    // tries again.
    if (rulesLaidOut_ || !images_.loaded()) return;
    const std::string_view text(reinterpret_cast<const char*>(rulesText_.data), rulesText_.dataSize);
    rulesLines_ = layOutRules(text, FontView::of(images_.slot(HubImageRulesFont)));
    rulesLaidOut_ = true;
}

void HighscoreScene::update(uint32_t elapsedMs) {
    images_.refresh(services_.storage, services_.display);
    if (state_ == HubNaming) editor_.advanceBlink(elapsedMs);
    if (state_ == HubOptions) followWindowMode(options_, services_);
    draw();
}

// Paints the whole scene from back to front: background, buttons, then the content of the current
// state, which covers what lies under it. Without a back buffer or images it draws nothing.
void HighscoreScene::draw() {
    Surface* back = services_.display.back.get();
    if (back == nullptr || !images_.loaded()) return;
    for (uint8_t frame : layout().background) drawFrameAt(*back, images_, HubImageMenu, frame, 0, 0);
    drawButtons(*back);
    const PixelFormatTable& colours = services_.display.pixelFormat;
    if (state_ == HubTable) {
        // The -1 stands where the naming state passes its row: no name is being edited here.
        drawTable(images_, *back, colours, services_.highscores, -1, editor_, chosenRow_);
        drawRunMarks(images_, *back, colours, rowsWithRuns());
    }
    if (state_ == HubNaming)
        drawTable(images_, *back, colours, services_.highscores, stateParameter_, editor_);
    if (state_ == HubRules) drawRules(images_, *back, colours, rulesLines_, scroll_);
    if (state_ == HubOptions) drawOptionsBoard(images_, *back, options_);
}

// Draws each button in one look. The pressed look wins over hovering and stays while the button is
// held, even when the pointer has moved off it.
void HighscoreScene::drawButtons(Surface& back) {
    const int32_t x = services_.mouse.pointerX;
    const int32_t y = services_.mouse.pointerY;
    const auto buttons = layout().buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonLook look = ButtonLookNormal;
        if (int32_t(i) == pressedButton_)
            look = ButtonLookPressed;
        else if (buttonHolds(i, x, y))
            look = ButtonLookHover;
        drawFrameAt(back, images_, HubImageMenu, buttons[i].frame(look, soundState()), 0, 0);
    }
}

} // namespace kax
