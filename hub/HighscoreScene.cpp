// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hub/HighscoreScene.h"

#include "graphics/SpriteDraw.h"
#include "hub/HubDrawing.h"
#include "hub/RulesLayout.h"
#include "platform/window/Events.h"
#include "platform/window/VirtualKeys.h"

namespace kax {
namespace {

// The effect every button click plays (the area shot's report).
constexpr uint32_t ClickEffect = 6;

bool contains(const Rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

void HighscoreScene::enter(const SceneRequest& request) {
    if (!images_.loaded()) images_.loadAll(services_.storage, services_.display);
    rulesText_ = ArchiveEntry(&services_.storage);
    services_.storage.lookup("GameRules.txt", rulesText_); // a missing text is an empty page
    rulesLines_.clear();
    rulesLaidOut_ = false;
    state_ = HubStart;
    stateParameter_ = 0;
    pressedButton_ = -1;
    if (request.gameScore) placeScore(*request.gameScore);
}

void HighscoreScene::onMouseWheel(int32_t notches) {
    if (state_ == HubRules) scroll_.wheel(notches);
}

void HighscoreScene::placeScore(int32_t score) {
    const int place = services_.highscores.insertScore(score);
    if (place >= 0)
        setState(HubNaming, place);
    else
        setState(HubScoreNotPlaced, score);
}

void HighscoreScene::leave() {
    images_.releaseAll();
    rulesLines_.clear();
    rulesLaidOut_ = false;
    rulesText_ = ArchiveEntry();
}

void HighscoreScene::setState(HubState newState, int32_t parameter) {
    state_ = newState < HubStateCount ? newState : HubStart;
    // Only a row of the table can be named.
    if (state_ == HubNaming && (parameter < 0 || parameter >= HighscoreTableEntries)) state_ = HubStart;
    stateParameter_ = parameter;
    pressedButton_ = -1;
    if (state_ == HubNaming) editor_.start();
    if (state_ == HubRules) {
        layOutRulesOnce();
        scroll_.reset(uint32_t(rulesLines_.size()));
    }
}

HubSoundState HighscoreScene::soundState() const {
    return {services_.sound.available(), services_.sound.switchedOn()};
}

bool HighscoreScene::buttonHolds(size_t index, int32_t x, int32_t y) const {
    const uint8_t frame = layout().buttons[index].frame(ButtonLookNormal, soundState());
    FramePlacement placement;
    return frameRect(images_, HubImageMenu, frame, 0, 0, placement) && contains(placement.rect, x, y);
}

int32_t HighscoreScene::buttonAt(int32_t x, int32_t y) const {
    for (size_t i = 0; i < layout().buttons.size(); ++i)
        if (buttonHolds(i, x, y)) return int32_t(i);
    return -1;
}

void HighscoreScene::onMouseButton(uint32_t button, bool down, int32_t x, int32_t y) {
    if (button != 0) return;
    if (down) {
        pressedButton_ = buttonAt(x, y);
        if (pressedButton_ < 0 && state_ == HubRules) scroll_.press(x, y);
        return;
    }
    const int32_t pressed = pressedButton_;
    pressedButton_ = -1;
    if (pressed < 0) {
        scroll_.release();
        return;
    }
    if (buttonHolds(size_t(pressed), x, y)) click(layout().buttons[size_t(pressed)]);
}

void HighscoreScene::onMouseMove(int32_t, int32_t y) {
    if (state_ == HubRules && scroll_.dragging()) scroll_.dragTo(y);
}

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
    }
}

void HighscoreScene::onKey(uint8_t vk, bool down) {
    if (!down) return;
    switch (state_) {
    case HubStart:
        if (vk == VkEscape) services_.scenes.switchScene(SceneOutro);
        break;
    case HubNaming:
        if (vk == VkReturn || vk == VkEscape)
            confirmName(); // Escape confirms too: there is no way back to an unnamed row
        else
            editor_.onKey(services_.highscores.entry(stateParameter_), vk, vkToChar(vk));
        break;
    case HubTable:
        if (vk == VkReturn || vk == VkEscape) setState(HubStart, 0);
        break;
    case HubRules:
        onRulesKey(vk);
        break;
    case HubScoreNotPlaced:
        break;
    }
}

bool HighscoreScene::onPadButton(uint8_t button, bool down) {
    if (state_ != HubNaming) return false;
    HighscoreEntry& entry = services_.highscores.entry(stateParameter_);
    switch (button) {
    case PadButtonUp:
    case PadButtonDown:
        if (down) editor_.stepCharacter(entry, button == PadButtonUp ? 1 : -1);
        return true;
    case PadButtonLeft:
    case PadButtonRight:
        if (down) editor_.onKey(entry, button == PadButtonLeft ? VkLeft : VkRight, 0);
        return true;
    case PadButtonA:
        if (down) confirmName();
        return true;
    default:
        return false;
    }
}

// The row is sealed and the table stored at once, so a crash later keeps the name.
void HighscoreScene::confirmName() {
    services_.highscores.confirmEntry(stateParameter_);
    storeNamedRow(services_, stateParameter_);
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
    if (rulesLaidOut_ || !images_.loaded()) return;
    const std::string_view text(reinterpret_cast<const char*>(rulesText_.data), rulesText_.dataSize);
    rulesLines_ = layOutRules(text, FontView::of(images_.slot(HubImageRulesFont)));
    rulesLaidOut_ = true;
}

void HighscoreScene::update(uint32_t elapsedMs) {
    images_.refresh(services_.storage, services_.display);
    if (state_ == HubNaming) editor_.advanceBlink(elapsedMs);
    draw();
}

void HighscoreScene::draw() {
    Surface* back = services_.display.back.get();
    if (back == nullptr || !images_.loaded()) return;
    for (uint8_t frame : layout().background) drawFrameAt(*back, images_, HubImageMenu, frame, 0, 0);
    drawButtons(*back);
    const PixelFormatTable& colours = services_.display.pixelFormat;
    if (state_ == HubTable) drawTable(images_, *back, colours, services_.highscores, -1, editor_);
    if (state_ == HubNaming)
        drawTable(images_, *back, colours, services_.highscores, stateParameter_, editor_);
    if (state_ == HubRules) drawRules(images_, *back, colours, rulesLines_, scroll_);
}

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
