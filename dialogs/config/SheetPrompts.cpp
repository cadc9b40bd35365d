// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/SheetPrompts.h"

#include "dialogs/ui/UiSupport.h"
#include "resources/StringTable.h"

#include <QMessageBox>

namespace kax {

// Shows each prompt as a modal message box, so a call returns only once the player has closed it.
// The display test relies on this: the notice is gone before the test begins.
void MessageBoxPrompts::displayTestNotice() {
    QMessageBox::information(nullptr, uiString(StringDisplayTestCaption), uiString(StringDisplayTestText));
}

void MessageBoxPrompts::displayTestFailed() {
    QMessageBox::critical(nullptr, uiString(StringDisplayTestCaption), uiString(StringDisplayTestFailed));
}

// Closing the box with Escape counts as No, so the mode is kept only on a clear Yes.
bool MessageBoxPrompts::keepDisplayMode() {
    return QMessageBox::question(nullptr, uiString(StringDisplayTestCaption), uiString(StringKeepMode),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompts::settingsNotStored(QWidget* sheet, const QString& text) {
    QMessageBox::critical(sheet, sheet->windowTitle(), text);
}

} // namespace kax
