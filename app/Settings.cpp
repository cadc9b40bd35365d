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
    // The game changes only the table (its new rows, merged into what the file holds; a store after
    // a confirmed name that failed is tried again here). What the file lacks is written too, so the
    // first run leaves every value in it.
    tableStore.storeNow(highscores);
    const auto table = highscores.rawBytes();
    Settings complete = settings;
    complete.highscoreRows.assign(table.begin(), table.end());
    settingsStore.writeMissing(formatSettings(complete));
}

} // namespace kax
