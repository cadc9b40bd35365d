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

// Puts the values into the settings.
void applyOptionValues(const OptionValues& values, Settings& settings);
// The settings values that differ between before and after, ready to store; "Sound" keeps the
// rest of what the file holds now (device, format, volume), which only the dialog changes.
std::vector<RegistryValue> changedOptionValues(const OptionValues& before, const OptionValues& after,
                                               const SoundSettings& storedSound);
// Stores what changed in one write; true when nothing changed or the write succeeded.
bool storeOptionValues(SettingsStore& store, const OptionValues& before, const OptionValues& after);

} // namespace kax
