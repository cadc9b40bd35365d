// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Info page: the picture, the product's title, version, makers and rights, four links, and the
// language of the game and the dialogs (the locale's unless one is chosen).

#include "dialogs/config/LinkLabel.h"
#include "settings/Settings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class InfoPage;
}

namespace kax {

class InfoPage : public QWidget {
    Q_OBJECT
public:
    InfoPage(LinkOpener opener, const Settings& settings, QWidget* parent = nullptr);
    ~InfoPage() override;

    // The chosen language becomes the setting; the locale's is the empty one.
    void apply(Settings& settings) const;

    std::unique_ptr<Ui::InfoPage> ui;
};

} // namespace kax
