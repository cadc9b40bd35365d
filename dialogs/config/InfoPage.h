// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Info page: the picture, the product's title, version, makers and rights, and four links.

#include "dialogs/config/LinkLabel.h"

#include <QWidget>
#include <memory>

namespace Ui {
class InfoPage;
}

namespace kax {

class InfoPage : public QWidget {
    Q_OBJECT
public:
    explicit InfoPage(LinkOpener opener, QWidget* parent = nullptr);
    ~InfoPage() override;

    std::unique_ptr<Ui::InfoPage> ui;
};

} // namespace kax
