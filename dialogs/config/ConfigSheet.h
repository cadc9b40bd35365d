// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration sheet "Konfiguration": the pages Info, Graphik, Sound and Steuerung in this
// order, opening on Info; OK takes every page's choices into the settings, Cancel leaves them as they were.

#include "dialogs/config/SheetEnvironment.h"
#include "settings/Settings.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ConfigSheet;
}

namespace kax {

class InfoPage;
class GraphicsPage;
class SoundPage;
class KeysPage;

class ConfigSheet : public QDialog {
    Q_OBJECT
public:
    ConfigSheet(const Settings& settings, const SheetEnvironment& environment, QWidget* owner = nullptr);
    ~ConfigSheet() override;

    // OK: the pages apply their choices and the environment's store (if any) takes them, then the
    // sheet closes. A store that fails is told over the sheet, which stays open as it was.
    void accept() override;
    // The settings as loaded, with the pages' choices after OK.
    const Settings& settings() const { return settings_; }

    std::unique_ptr<Ui::ConfigSheet> ui;
    InfoPage* info;
    GraphicsPage* graphics;
    SoundPage* sound;
    KeysPage* keys;

private:
    Settings settings_;
    SettingsStore* store_;
    SheetPrompts* prompts_;
};

// Stores what the sheet edits: every setting but the highscore table, which stays as the file
// holds it now (the game may have written a new row while the sheet was open).
bool storeSheetSettings(SettingsStore& store, const Settings& settings);

} // namespace kax
