// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/InfoPage.h"

#include "dialogs/config/InfoLinks.h"
#include "dialogs/ui/UiSupport.h"
#include "ui_InfoPage.h"

namespace kax {

InfoPage::InfoPage(LinkOpener opener, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::InfoPage>()) {
    ui->setupUi(this);
    ui->pictureLabel->setPixmap(infoPicture());
    ui->versionLabel->setText(QStringLiteral("Version " KAX_VERSION));
    for (const InfoLink& link : InfoLinks) {
        auto* label = findChild<LinkLabel*>(QString::fromLatin1(link.label));
        if (label == nullptr) continue;
        label->setTarget(QString::fromLatin1(link.target));
        label->setOpener(opener);
    }
}

InfoPage::~InfoPage() = default;

} // namespace kax
