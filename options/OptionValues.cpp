// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionValues.h"

namespace kax {
namespace {

// Carries the board's options between three forms: the Settings of the run, the OptionValues the
// board edits, and the registry values kept in the store. optionValuesOf and applyOptionValues
// convert the full set in memory, while storeOptionValues writes just the fields whose bits are
// set in chosen. The renderer is a number on the board and a name elsewhere; this table, indexed
// by OptionRenderer, serves both directions.
constexpr const char* RendererNames[OptionRendererCount] = {"auto", "cpu", "gpu"};

} // namespace

const char* rendererName(uint32_t renderer) {
    // An index past the table gives "auto" instead of reading beyond it.
    return RendererNames[renderer < OptionRendererCount ? renderer : OptionRendererAuto];
}

uint32_t rendererOfName(const std::string& name) {
    for (uint32_t r = 0; r < OptionRendererCount; ++r)
        if (name == RendererNames[r]) return r;
    // The comparison is exact, so "GPU" also ends here; applying the values afterwards replaces
    // such a name with "auto".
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

// Copies all fields whether chosen or not; the choice matters only for what is stored.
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

std::vector<RegistryValue> chosenOptionValues(const OptionValues& values, uint32_t chosen,
                                              const SoundSettings& storedSound) {
    std::vector<RegistryValue> stored;
    // Sound and music share one stored text, so either bit writes both flags: with only
    // OptionFieldMusic set, values.sound is written too.
    if ((chosen & (OptionFieldSound | OptionFieldMusic)) != 0) {
        SoundSettings sound = storedSound;
        sound.soundEnabled = values.sound;
        sound.musicEnabled = values.music;
        stored.push_back(SettingsStore::text(SettingsValueSound, formatSoundText(sound)));
    }
    if ((chosen & OptionFieldScreen) != 0)
        stored.push_back(SettingsStore::text(SettingsValueFullScreen, values.fullScreen ? "1" : "0"));
    if ((chosen & OptionFieldLanguage) != 0)
        stored.push_back(SettingsStore::text(SettingsValueLanguage, languageCode(values.language)));
    if ((chosen & OptionFieldRenderer) != 0)
        stored.push_back(SettingsStore::text(SettingsValueRenderer, rendererName(values.renderer)));
    if ((chosen & OptionFieldCrosshair) != 0)
        stored.push_back(SettingsStore::text(SettingsValueCrosshair, crosshairColourName(values.crosshair)));
    if ((chosen & OptionFieldCaptions) != 0)
        stored.push_back(SettingsStore::text(SettingsValueCaptions, values.captions ? "1" : "0"));
    // The bindings are stored as one block, a byte per game key, so changing one key writes them
    // all.
    if ((chosen & OptionFieldKeys) != 0)
        stored.push_back(SettingsStore::binary(SettingsValueKeys, values.keys.data(), values.keys.size()));
    return stored;
}

bool storeOptionValues(SettingsStore& store, const OptionValues& values, uint32_t chosen) {
    if (chosen == 0) return true;
    // The sound settings are read from the store again just before writing, because
    // formatSoundText is given the whole structure and the fields the board doesn't edit must come
    // from there.
    return store.write(chosenOptionValues(values, chosen, loadSettings(store).sound));
}

} // namespace kax
