// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the options board shows and changes, taken from the settings and stored back into the same
// values the configuration dialog writes, so the two stay in step.

#include "platform/system/SettingsStore.h"
#include "resources/Language.h"
#include "settings/GameKeys.h"
#include "settings/Settings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kax {

// The ways frames reach the screen, in the order the board offers them ("Renderer").
enum OptionRenderer : uint32_t { OptionRendererAuto = 0, OptionRendererCpu = 1, OptionRendererGpu = 2 };
constexpr uint32_t OptionRendererCount = 3;

struct OptionValues {
    bool sound = true;
    bool music = true;
    bool fullScreen = true;
    Language language = LanguageGerman;
    uint32_t renderer = OptionRendererAuto;
    CrosshairColour crosshair = CrosshairWhite;
    bool captions = false;
    std::array<uint8_t, GameKeyCount> keys = {0x20, 0x25, 0x27};

    bool operator==(const OptionValues&) const = default;
};

// The board's values of the settings; the language and the window mode are what the run has now.
OptionValues optionValuesOf(const Settings& settings, Language language, bool fullScreen);
// The renderer's stored name ("auto", "cpu", "gpu") and back; an unknown name is "auto".
const char* rendererName(uint32_t renderer);
uint32_t rendererOfName(const std::string& name);

// The values one by one, as the bits of a set: those the player chose on the board.
enum OptionField : uint32_t {
    OptionFieldSound = 1u << 0,
    OptionFieldMusic = 1u << 1,
    OptionFieldScreen = 1u << 2,
    OptionFieldLanguage = 1u << 3,
    OptionFieldRenderer = 1u << 4,
    OptionFieldCrosshair = 1u << 5,
    OptionFieldCaptions = 1u << 6,
    OptionFieldKeys = 1u << 7,
};

// Puts the values into the settings.
void applyOptionValues(const OptionValues& values, Settings& settings);
// The settings values of the chosen fields, ready to store; "Sound" keeps the rest of what the file
// holds now (device, format, volume), which only the dialog changes.
std::vector<RegistryValue> chosenOptionValues(const OptionValues& values, uint32_t chosen,
                                              const SoundSettings& storedSound);
// Stores the chosen values in one write; true when none was chosen or the write succeeded. A
// choice is stored even when the run has that value already: the run's may be the command line's
// (--window, --language), which holds for this run only, while the player's choice is a setting.
bool storeOptionValues(SettingsStore& store, const OptionValues& values, uint32_t chosen);

} // namespace kax
