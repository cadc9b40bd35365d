// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Sound page: the switches for sound and music, the output device and its format, the volume,
// and the captions of the spoken words.

#include "dialogs/config/SoundFormats.h"
#include "settings/Settings.h"

#include <QWidget>
#include <memory>
#include <vector>

namespace Ui {
class SoundPage;
}

namespace kax {

class SoundPage : public QWidget {
    Q_OBJECT
public:
    SoundPage(std::vector<SoundDeviceEntry> devices, const Settings& settings, QWidget* parent = nullptr);
    ~SoundPage() override;

    // The page's choices into the settings: the volume and the two switches always; the device when
    // one is selected; the format when one is selected, otherwise 22050 Hz stereo; the captions.
    void apply(Settings& settings) const;

    std::unique_ptr<Ui::SoundPage> ui;

private:
    // The formats the selected device offers, the stored one selected when it is among them.
    void fillFormats();
    // The volume only with sound and music on; device, format and music only with sound on.
    void applyEnabling();

    std::vector<SoundDeviceEntry> devices_;
    SoundSettings stored_;
};

} // namespace kax
