// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/SoundPage.h"

#include "dialogs/config/SortedList.h"
#include "dialogs/ui/UiSupport.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "ui_SoundPage.h"

#include <algorithm>

namespace kax {

SoundPage::SoundPage(std::vector<SoundDeviceEntry> devices, const Settings& settings, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::SoundPage>()), devices_(std::move(devices)),
      stored_(settings.sound) {
    ui->setupUi(this);
    std::vector<ListEntry> entries;
    for (const SoundDeviceEntry& device : devices_)
        entries.push_back({QString::fromStdString(device.name), device.index});
    fillSorted(*ui->deviceList, std::move(entries));
    selectByData(*ui->deviceList, stored_.waveDevice);
    fillFormats();
    ui->volumeSlider->setValue(int(stored_.volume));
    ui->musicCheck->setChecked(stored_.musicEnabled != 0);
    ui->soundCheck->setChecked(stored_.soundEnabled != 0);
    ui->captionsCheck->setChecked(settings.captions);
    applyEnabling();
    connect(ui->deviceList, &QComboBox::currentIndexChanged, this, &SoundPage::fillFormats);
    connect(ui->soundCheck, &QCheckBox::toggled, this, &SoundPage::applyEnabling);
    connect(ui->musicCheck, &QCheckBox::toggled, this, &SoundPage::applyEnabling);
}

SoundPage::~SoundPage() = default;

void SoundPage::fillFormats() {
    std::vector<ListEntry> entries;
    const int selected = ui->deviceList->currentIndex() >= 0 ? ui->deviceList->currentData().toInt() : 0;
    const auto device = std::find_if(devices_.begin(), devices_.end(),
                                     [&](const SoundDeviceEntry& d) { return d.index == selected; });
    if (ui->deviceList->currentIndex() >= 0 && device != devices_.end()) {
        for (const SoundFormat& format : SoundFormats) {
            if ((device->formats & format.capability) == 0) continue;
            const uint32_t text = format.stereo ? StringRateStereo : StringRateMono;
            entries.push_back({fromCp1252(withNumber(loadString(text), format.rate)),
                               int(soundFormatItem(format.stereo, format.rate))});
        }
    }
    fillSorted(*ui->formatList, std::move(entries));
    selectByData(*ui->formatList, int(soundFormatItem(stored_.stereo != 0, stored_.sampleRate)));
}

void SoundPage::applyEnabling() {
    const bool sound = ui->soundCheck->isChecked();
    ui->deviceList->setEnabled(sound);
    ui->formatList->setEnabled(sound);
    ui->musicCheck->setEnabled(sound);
    ui->volumeSlider->setEnabled(sound && ui->musicCheck->isChecked());
}

void SoundPage::apply(Settings& settings) const {
    SoundSettings& sound = settings.sound;
    sound.volume = uint32_t(ui->volumeSlider->value());
    sound.sampleRate = 22050;
    sound.stereo = 1;
    if (ui->deviceList->currentIndex() >= 0) sound.waveDevice = ui->deviceList->currentData().toInt();
    if (ui->formatList->currentIndex() >= 0) {
        const auto item = uint32_t(ui->formatList->currentData().toInt());
        sound.sampleRate = item & 0xFFFF;
        sound.stereo = (item >> 16) != 0 ? 1 : 0;
    }
    sound.musicEnabled = ui->musicCheck->isChecked() ? 1 : 0;
    sound.soundEnabled = ui->soundCheck->isChecked() ? 1 : 0;
    settings.captions = ui->captionsCheck->isChecked();
}

} // namespace kax
