// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/PausePanel.h"

#include "options/MenuContent.h"
#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"

namespace kax {

// Turns keys, pad buttons and pointer positions into a choice among three stacked buttons. Every
// input handler works on chosen_, and those that return a value give PauseNone until a button is
// really taken. Pad up and down go through onKey, and the pointer and clicks share choiceAt.
PauseChoice PausePanel::choiceAt(int32_t x, int32_t y) {
    if (x < ButtonLeft || x >= ButtonLeft + MenuPlaqueWidth) return PauseNone;
    for (uint32_t c = 0; c < PauseChoiceCount; ++c)
        if (y >= buttonTop(c) && y < buttonTop(c) + MenuPlaqueHeight) return PauseChoice(c);
    return PauseNone;
}

PauseChoice PausePanel::onKey(uint8_t vk) {
    switch (vk) {
    case VkUp:
        // The count is added first because the values are unsigned: from 0 this gives (0 + 3 - 1)
        // % 3 = 2, the last button.
        chosen_ = PauseChoice((chosen_ + PauseChoiceCount - 1) % PauseChoiceCount);
        return PauseNone;
    case VkDown:
        chosen_ = PauseChoice((chosen_ + 1) % PauseChoiceCount);
        return PauseNone;
    case VkReturn:
    case VkSpace:
        return chosen_;
    default:
        return PauseNone;
    }
}

PauseChoice PausePanel::onPadButton(uint8_t button) {
    switch (button) {
    case PadButtonUp:
        return onKey(VkUp);
    case PadButtonDown:
        return onKey(VkDown);
    case PadButtonA:
        return chosen_;
    case PadButtonB:
        // Resumes whichever button is lit.
        return PauseResume;
    default:
        return PauseNone;
    }
}

void PausePanel::onPointer(int32_t x, int32_t y) {
    // Off the buttons the last choice stays lit.
    if (const PauseChoice at = choiceAt(x, y); at != PauseNone) chosen_ = at;
}

PauseChoice PausePanel::onClick(int32_t x, int32_t y) {
    const PauseChoice at = choiceAt(x, y);
    if (at != PauseNone) chosen_ = at;
    return at;
}

} // namespace kax
