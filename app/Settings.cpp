// The settings file at start and at the end of the game mode.

#include "app/Application.h"

namespace kax {

void Application::loadSettings() {
    settings_ = kax::loadSettings(settingsStore_);
    settingsStore_.createKey();
    if (!settings_.highscoreRows.empty()) highscores_.setRawBytes(settings_.highscoreRows);
}

void Application::saveSettings() {
    // The game changes only the table (a new row; its name is stored when it is confirmed). What the
    // file lacks is written too, so the first run leaves every value in it.
    const auto table = highscores_.rawBytes();
    const std::vector<uint8_t> rows(table.begin(), table.end());
    std::vector<uint8_t> known = settings_.highscoreRows;
    if (known.size() != SettingsHighscoreBytes) {
        const auto defaults = HighscoreTable().rawBytes();
        known.assign(defaults.begin(), defaults.end());
    }
    if (rows != known && storeHighscores(settingsStore_, rows)) settings_.highscoreRows = rows;
    Settings complete = settings_;
    complete.highscoreRows = rows;
    settingsStore_.writeMissing(formatSettings(complete));
}

} // namespace kax
