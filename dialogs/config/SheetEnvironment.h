// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the configuration sheet shows and uses besides the settings: the display's modes, the
// audio devices, the display test with its questions, the link opener, and the store OK writes to.

#include "dialogs/config/DisplayTest.h"
#include "dialogs/config/SheetPrompts.h"
#include "dialogs/config/SoundFormats.h"
#include "platform/system/OpenLink.h"

#include <cstdint>
#include <vector>

namespace kax {

class SettingsStore;

struct SheetEnvironment {
    std::vector<uint32_t> depths; // of the 640 x 480 modes
    std::vector<SoundDeviceEntry> devices;
    DisplayTest* displayTest = nullptr;
    SheetPrompts* prompts = nullptr;
    LinkOpener opener = nullptr;
    // OK stores the sheet's settings here and keeps the sheet open when that fails; without a
    // store OK only takes the pages' choices.
    SettingsStore* store = nullptr;
};

// The display's 640 x 480 modes (as narrowed by KAX_DISPLAY_DEPTHS).
std::vector<uint32_t> displayModeDepths();
// SDL's playback devices and the system's default device. SDL cannot tell which formats a device
// takes, so each offers all four.
std::vector<SoundDeviceEntry> soundDevices();

} // namespace kax
