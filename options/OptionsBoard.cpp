// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsBoard.h"

#include "options/KeyLabels.h"
#include "options/OptionsTexts.h"
#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"

namespace kax {
namespace {

// The value after stepping by -1 or +1 through count choices, round.
uint32_t stepped(uint32_t value, int32_t by, uint32_t count) {
    // Adding count keeps the dividend from going negative, as % in C++ takes the dividend's sign.
    // With 3 choices, 0 stepped by -1 gives (0 - 1 + 3) % 3 = 2, and 2 stepped by +1 gives 6 % 3 =
    // 0.
    return uint32_t((int32_t(value) + by + int32_t(count)) % int32_t(count));
}

// The value each row chooses, in the order of OptionRow; the last row chooses none.
constexpr uint32_t RowFields[OptionRowCount] = {
    OptionFieldSound,
    OptionFieldMusic,
    OptionFieldScreen,
    OptionFieldLanguage,
    OptionFieldRenderer,
    OptionFieldCrosshair,
    OptionFieldCaptions,
    OptionFieldKeys,
    OptionFieldKeys,
    OptionFieldKeys,
    0,
};

// Needs the key rows to stay adjacent in OptionRow; their distance from OptionRowKeyWeapon is also
// the index into the keys.
bool isKeyRow(uint32_t row) {
    return row >= OptionRowKeyWeapon && row <= OptionRowKeyRight;
}

const char* onOff(bool on) {
    return optionText(on ? TextOn : TextOff);
}

} // namespace

// The bands meet without gap or overlap because 17 + 5 equals the row spacing of 22: row 0 covers
// y 101 to 122, row 1 starts at 123. The right edge is exclusive.
int32_t OptionsBoard::rowAt(int32_t x, int32_t y) {
    if (x < RowLeft || x >= RowRight) return -1;
    for (uint32_t row = 0; row < OptionRowCount; ++row) {
        const int32_t baseline = rowBaseline(row);
        if (y >= baseline - RowAboveBaseline && y < baseline + RowBelowBaseline) return int32_t(row);
    }
    return -1;
}

void OptionsBoard::open(const OptionValues& values, const OptionValues& running, bool soundOutputOpen) {
    values_ = initial_ = values;
    chosen_ = 0;
    running_ = running;
    soundOutputOpen_ = soundOutputOpen;
    selected_ = 0;
    // A wait left over from an earlier opening would otherwise take the first key as a binding.
    waiting_ = false;
    keyRefused_ = false;
}

void OptionsBoard::followWindowMode(bool fullScreen) {
    // A call with the mode already shown must not mark the field as chosen, or it would be stored
    // without the player having switched anything.
    if (fullScreen == values_.fullScreen) return;
    values_.fullScreen = fullScreen;
    chosen_ |= OptionFieldScreen;
}

bool OptionsBoard::takesEffectAtNextStart() const {
    // Language and renderer are compared with the run, so stepping back to the running value
    // clears the note. Sound is compared with its state at opening: switching it off and on again
    // raises no note if it was on then.
    return values_.language != running_.language || values_.renderer != running_.renderer ||
           (values_.sound && !initial_.sound && !soundOutputOpen_);
}

std::string OptionsBoard::valueText(uint32_t row) const {
    switch (row) {
    case OptionRowSound:
        return onOff(values_.sound);
    case OptionRowMusic:
        return onOff(values_.music);
    case OptionRowScreen:
        return optionText(values_.fullScreen ? TextFullScreen : TextWindowed);
    case OptionRowLanguage:
        return languageName(values_.language);
    case OptionRowRenderer:
        // The renderer texts must follow TextRendererAuto in the order of OptionRenderer, as the
        // value is added to the first one; the crosshair texts below depend on CrosshairColour in
        // the same way.
        return optionText(OptionText(TextRendererAuto + values_.renderer));
    case OptionRowCrosshair:
        return optionText(OptionText(TextCrosshairRed + uint32_t(values_.crosshair)));
    case OptionRowCaptions:
        return onOff(values_.captions);
    case OptionRowKeyWeapon:
    case OptionRowKeyLeft:
    case OptionRowKeyRight:
        if (waiting_ && row == selected_) return optionText(TextPressKey);
        return keyLabel(values_.keys[row - OptionRowKeyWeapon]);
    default:
        return {};
    }
}

// Two-way values flip whichever way by points; the others go round through stepped. Key rows and
// the last row fall to the default and stay unmarked.
BoardOutcome OptionsBoard::step(int32_t by) {
    keyRefused_ = false;
    switch (selected_) {
    case OptionRowSound:
        values_.sound = !values_.sound;
        break;
    case OptionRowMusic:
        values_.music = !values_.music;
        break;
    case OptionRowScreen:
        values_.fullScreen = !values_.fullScreen;
        break;
    case OptionRowLanguage:
        values_.language = Language(stepped(values_.language, by, LanguageCount));
        break;
    case OptionRowRenderer:
        values_.renderer = stepped(values_.renderer, by, OptionRendererCount);
        break;
    case OptionRowCrosshair:
        values_.crosshair = CrosshairColour(stepped(values_.crosshair, by, CrosshairColourCount));
        break;
    case OptionRowCaptions:
        values_.captions = !values_.captions;
        break;
    default:
        return BoardOutcome::None;
    }
    // Stepping away and back leaves the bit set, so a value equal to the first one still counts as
    // chosen.
    chosen_ |= RowFields[selected_];
    return BoardOutcome::Changed;
}

BoardOutcome OptionsBoard::activate() {
    if (selected_ == OptionRowBack) return BoardOutcome::Closed;
    if (isKeyRow(selected_)) {
        waiting_ = true;
        keyRefused_ = false;
        return BoardOutcome::None;
    }
    return step(1);
}

BoardOutcome OptionsBoard::takeKey(uint8_t vk) {
    // The wait ends whatever the key, so after a refused key the row has to be activated again.
    waiting_ = false;
    if (vk == VkEscape) return BoardOutcome::None;
    keyRefused_ = isFixedKey(vk);
    if (keyRefused_) return BoardOutcome::None;
    // assignGameKey works on the whole array, so the outcome compares all bindings. Pressing the
    // key already bound may report None, yet the field is marked as chosen.
    const auto before = values_.keys;
    assignGameKey(values_.keys, selected_ - OptionRowKeyWeapon, vk);
    chosen_ |= OptionFieldKeys;
    return values_.keys != before ? BoardOutcome::Changed : BoardOutcome::None;
}

BoardOutcome OptionsBoard::onKey(uint8_t vk, bool repeat) {
    // Repeats are dropped while waiting, or the held Enter that began the wait would itself be
    // offered as the new key.
    if (waiting_) return repeat ? BoardOutcome::None : takeKey(vk);
    switch (vk) {
    case VkUp:
        selected_ = stepped(selected_, -1, OptionRowCount);
        return BoardOutcome::None;
    case VkDown:
        selected_ = stepped(selected_, 1, OptionRowCount);
        return BoardOutcome::None;
    case VkLeft:
    case VkRight:
        return step(vk == VkLeft ? -1 : 1);
    case VkReturn:
    case VkSpace:
        // Holding Enter or Space must not keep flipping the value; the arrow keys above do act on
        // repeats.
        return repeat ? BoardOutcome::None : activate();
    case VkEscape:
        return BoardOutcome::Closed;
    default:
        return BoardOutcome::None;
    }
}

bool menuTakesPadButton(uint8_t button) {
    switch (button) {
    case PadButtonUp:
    case PadButtonDown:
    case PadButtonLeft:
    case PadButtonRight:
    case PadButtonA:
    case PadButtonB:
        return true;
    default:
        return false;
    }
}

BoardOutcome OptionsBoard::onPadButton(uint8_t button) {
    if (waiting_) {
        if (button == PadButtonB) waiting_ = false;
        return BoardOutcome::None;
    }
    switch (button) {
    case PadButtonUp:
        return onKey(VkUp, false);
    case PadButtonDown:
        return onKey(VkDown, false);
    case PadButtonLeft:
        return onKey(VkLeft, false);
    case PadButtonRight:
        return onKey(VkRight, false);
    case PadButtonA:
        return activate();
    case PadButtonB:
        return BoardOutcome::Closed;
    default:
        return BoardOutcome::None;
    }
}

void OptionsBoard::onPointer(int32_t x, int32_t y) {
    const int32_t row = rowAt(x, y);
    // The selection must stay put during a wait, because takeKey derives the key's index from
    // selected_; on row 0 the subtraction would wrap round.
    if (row >= 0 && !waiting_) selected_ = uint32_t(row);
}

BoardOutcome OptionsBoard::onClick(int32_t x, int32_t y) {
    const int32_t row = rowAt(x, y);
    if (row < 0) return BoardOutcome::None;
    // A click on a row drops a pending wait first; activate starts a new one if the row is a key
    // row.
    waiting_ = false;
    selected_ = uint32_t(row);
    return activate();
}

} // namespace kax
