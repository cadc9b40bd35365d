// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/ConfigSheet.h"

#include "dialogs/config/GraphicsPage.h"
#include "dialogs/config/InfoPage.h"
#include "dialogs/config/KeysPage.h"
#include "dialogs/config/SoundPage.h"
#include "dialogs/ui/UiSupport.h"
#include "graphics/Screen.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/display/DisplayDriver.h"
#include "platform/system/SettingsStore.h"
#include "resources/StringTable.h"
#include "ui_ConfigSheet.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace kax {

// Asks only for modes of the game's own screen size, so a depth offered at other sizes alone does
// not appear.
std::vector<uint32_t> displayModeDepths() {
    return DisplayDriver().enumerateModes(ScreenWidth, ScreenHeight);
}

std::vector<SoundDeviceEntry> soundDevices() {
    std::vector<SoundDeviceEntry> devices;
    const std::vector<std::string> names = playbackDeviceNames();
    // The position in the name list becomes the device number, so the list must not be sorted or
    // filtered before this loop. Two names give the entries 0 and 1, followed by the default
    // device, which is therefore present even when no names are found.
    for (size_t i = 0; i < names.size(); ++i) devices.push_back({names[i], int32_t(i), SoundFormatsAll});
    devices.push_back({uiString(StringDefaultDevice).toStdString(), SoundDeviceDefault, SoundFormatsAll});
    return devices;
}

// The display test and the prompts are dereferenced here and must not be null; the store may be,
// and accept() then skips storing. The sheet keeps plain pointers to the store and the prompts, so
// both must outlive it.
ConfigSheet::ConfigSheet(const Settings& settings, const SheetEnvironment& environment, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::ConfigSheet>()), settings_(settings), store_(environment.store),
      prompts_(environment.prompts) {
    // Creates ui->pages and ui->buttons, which the lines below use. The pages get the tab widget
    // as parent, so Qt deletes them with it.
    ui->setupUi(this);
    setWindowTitle(uiString(StringConfiguration));
    setWindowIcon(programIcon());
    info = new InfoPage(environment.opener, settings_, ui->pages);
    graphics = new GraphicsPage(environment.depths, settings_, *environment.displayTest, *environment.prompts,
                                ui->pages);
    sound = new SoundPage(environment.devices, settings_, ui->pages);
    keys = new KeysPage(settings_.gameKeys, ui->pages);
    // The order of this list is the order of the tabs, and each page's window title becomes its
    // tab label.
    for (QWidget* page : {static_cast<QWidget*>(info), static_cast<QWidget*>(graphics),
                          static_cast<QWidget*>(sound), static_cast<QWidget*>(keys)})
        ui->pages->addTab(page, page->windowTitle());
    ui->pages->setCurrentIndex(0);
    ui->buttons->button(QDialogButtonBox::Cancel)
        ->setText(QCoreApplication::translate("ConfigSheet", "Abbrechen"));
}

// Defined here because the header only declares Ui::ConfigSheet, and unique_ptr needs the complete
// type to delete it.
ConfigSheet::~ConfigSheet() = default;

void ConfigSheet::accept() {
    // The pages write into a copy, so a failed store leaves settings_ unchanged.
    Settings chosen = settings_;
    info->apply(chosen);
    graphics->apply(chosen);
    sound->apply(chosen);
    keys->apply(chosen);
    if (store_ && !storeSheetSettings(*store_, chosen)) {
        prompts_->settingsNotStored(
            this, QCoreApplication::translate(
                      "ConfigSheet", "Die Einstellungen konnten nicht gespeichert werden.\n\n%1 lässt sich "
                                     "nicht schreiben (etwa ein schreibgeschützter Ordner, ein "
                                     "volles Laufwerk oder keine Einstellungsdatei).\n\nBitte "
                                     "beheben Sie das und drücken Sie erneut OK, oder brechen Sie ab.")
                      .arg(QString::fromStdString(store_->path())));
        // Leaving without QDialog::accept() keeps the dialog open with the choices still on its
        // pages, ready for another OK.
        return;
    }
    settings_ = chosen;
    QDialog::accept();
}

bool storeSheetSettings(SettingsStore& store, const Settings& settings) {
    // Clears the rows in a copy, so the caller's settings keep their highscore table.
    Settings edited = settings;
    edited.highscoreRows.clear(); // formatSettings then leaves the table out
    return storeSettings(store, edited);
}

} // namespace kax
