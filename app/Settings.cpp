// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file at start and at the end of the game mode.

#include "app/Application.h"

namespace kax {

void Application::loadSettings() {
    settings_ = kax::loadSettings(settingsStore_);
    settingsStore_.createKey();
    if (!settings_.highscoreRows.empty()) highscores_.setRawBytes(settings_.highscoreRows);
}

RendererChoice Application::chooseRenderer() {
    if (!rendererOption_.empty() && !settingsStore_.readOnly() &&
        settingsStore_.write(SettingsStore::text(SettingsValueRenderer, rendererOption_)))
        settings_.renderer = rendererOption_;
    RendererChoice choice = RendererChoice::Auto;
    if (!parseRendererChoice(rendererOption_.empty() ? settings_.renderer : rendererOption_, choice))
        choice = RendererChoice::Auto; // a stored name this version does not know
    return choice;
}

void Application::saveSettings() {
    // The game changes only the table (its new rows, merged into what the file holds; a store after
    // a confirmed name that failed is tried again here). What the file lacks is written too, so the
    // first run leaves every value in it.
    tableStore_.storeNow(highscores_);
    const auto table = highscores_.rawBytes();
    Settings complete = settings_;
    complete.highscoreRows.assign(table.begin(), table.end());
    settingsStore_.writeMissing(formatSettings(complete));
}

} // namespace kax
