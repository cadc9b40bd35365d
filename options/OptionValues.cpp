// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionValues.h"

namespace kax {
namespace {

constexpr const char* RendererNames[OptionRendererCount] = {"auto", "cpu", "gpu"};

} // namespace

const char* rendererName(uint32_t renderer) {
    return RendererNames[renderer < OptionRendererCount ? renderer : OptionRendererAuto];
}

uint32_t rendererOfName(const std::string& name) {
    for (uint32_t r = 0; r < OptionRendererCount; ++r)
        if (name == RendererNames[r]) return r;
    return OptionRendererAuto;
}

OptionValues optionValuesOf(const Settings& settings, Language language, bool fullScreen) {
    OptionValues values;
    values.sound = settings.sound.soundEnabled != 0;
    values.music = settings.sound.musicEnabled != 0;
    values.fullScreen = fullScreen;
    values.language = language;
    values.renderer = rendererOfName(settings.renderer);
    values.crosshair = settings.crosshairColour;
    values.captions = settings.captions;
    values.keys = settings.gameKeys;
    return values;
}

void applyOptionValues(const OptionValues& values, Settings& settings) {
    settings.sound.soundEnabled = values.sound;
    settings.sound.musicEnabled = values.music;
    settings.fullScreen = values.fullScreen;
    settings.language = languageCode(values.language);
    settings.renderer = rendererName(values.renderer);
    settings.crosshairColour = values.crosshair;
    settings.captions = values.captions;
    settings.gameKeys = values.keys;
}

std::vector<RegistryValue> changedOptionValues(const OptionValues& before, const OptionValues& after,
                                               const SoundSettings& storedSound) {
    std::vector<RegistryValue> values;
    if (before.sound != after.sound || before.music != after.music) {
        SoundSettings sound = storedSound;
        sound.soundEnabled = after.sound;
        sound.musicEnabled = after.music;
        values.push_back(SettingsStore::text(SettingsValueSound, formatSoundText(sound)));
    }
    if (before.fullScreen != after.fullScreen)
        values.push_back(SettingsStore::text(SettingsValueFullScreen, after.fullScreen ? "1" : "0"));
    if (before.language != after.language)
        values.push_back(SettingsStore::text(SettingsValueLanguage, languageCode(after.language)));
    if (before.renderer != after.renderer)
        values.push_back(SettingsStore::text(SettingsValueRenderer, rendererName(after.renderer)));
    if (before.crosshair != after.crosshair)
        values.push_back(SettingsStore::text(SettingsValueCrosshair, crosshairColourName(after.crosshair)));
    if (before.captions != after.captions)
        values.push_back(SettingsStore::text(SettingsValueCaptions, after.captions ? "1" : "0"));
    if (before.keys != after.keys)
        values.push_back(SettingsStore::binary(SettingsValueKeys, after.keys.data(), after.keys.size()));
    return values;
}

bool storeOptionValues(SettingsStore& store, const OptionValues& before, const OptionValues& after) {
    if (before == after) return true;
    return store.write(changedOptionValues(before, after, loadSettings(store).sound));
}

} // namespace kax
