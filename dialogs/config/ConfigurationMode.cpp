// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/ConfigurationMode.h"

#include "dialogs/config/ConfigSheet.h"
#include "dialogs/ui/UiSupport.h"
#include "platform/system/Clock.h"
#include "platform/system/OpenLink.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace kax {

bool runConfigurationSheet(SettingsStore& store, bool activeOwner) {
    // Declared first and so destroyed last, after the sheet and the other Qt objects. The clock,
    // display test and prompts likewise precede the sheet, which is handed pointers to them.
    QtSession session;
    const QByteArray picture = testPictureFile();
    SystemClock clock;
    GameDisplayTest displayTest(std::vector<uint8_t>(picture.begin(), picture.end()), clock);
    MessageBoxPrompts prompts;
    const SheetEnvironment environment{displayModeDepths(), soundDevices(), &displayTest, &prompts,
                                       &openLink,           &store};
    // With no active window the owner is null, just as when activeOwner is false.
    ConfigSheet sheet(loadSettings(store), environment, activeOwner ? QApplication::activeWindow() : nullptr);
    return sheet.exec() == QDialog::Accepted; // OK stored the settings
}

void showPreview() {
    QtSession session;
    QDialog window;
    window.setWindowTitle(QStringLiteral("Preview"));
    window.setWindowIcon(programIcon());
    // The layout and the label are children of the window, which deletes them when it leaves
    // scope; the window itself is on the stack and needs no deletion.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(&window);
    picture->setPixmap(infoPicture());
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    window.exec();
}

} // namespace kax
