// The settings file at start and at the end of the game mode.

#include "app/Application.h"

namespace kax {

void Application::loadSettings() {
    settings = kax::loadSettings(settingsStore);
    settingsStore.createKey();
    if (!settings.highscoreRows.empty()) highscores.setRawBytes(settings.highscoreRows);
}

RendererChoice Application::chooseRenderer() {
    if (!rendererOption.empty() && !settingsStore.readOnly() &&
        settingsStore.write(SettingsStore::text(SettingsValueRenderer, rendererOption)))
        settings.renderer = rendererOption;
    RendererChoice choice = RendererChoice::Auto;
    if (!parseRendererChoice(rendererOption.empty() ? settings.renderer : rendererOption, choice))
        choice = RendererChoice::Auto; // a stored name this version does not know
    return choice;
}

void Application::saveSettings() {
    // The game changes only the table (a new row; its name is stored when it is confirmed). What the
    // file lacks is written too, so the first run leaves every value in it.
    const auto table = highscores.rawBytes();
    const std::vector<uint8_t> rows(table.begin(), table.end());
    std::vector<uint8_t> known = settings.highscoreRows;
    if (known.size() != SettingsHighscoreBytes) {
        const auto defaults = HighscoreTable().rawBytes();
        known.assign(defaults.begin(), defaults.end());
    }
    if (rows != known && storeHighscores(settingsStore, rows)) settings.highscoreRows = rows;
    Settings complete = settings;
    complete.highscoreRows = rows;
    settingsStore.writeMissing(formatSettings(complete));
}

} // namespace kax
