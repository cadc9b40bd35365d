// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SheetPrompts.h"

#include "resources/StringTable.h"
#include "ui/UiSupport.h"

#include <QMessageBox>

namespace kax {

// Shows the display test's messages as modal boxes under one shared caption. Each call returns
// only after its box is closed, so the caller's next step waits for the player.
void MessageBoxPrompts::displayTestNotice() {
    QMessageBox::information(nullptr, uiString(StringDisplayTestCaption), uiString(StringDisplayTestText));
}

void MessageBoxPrompts::displayTestFailed() {
    QMessageBox::critical(nullptr, uiString(StringDisplayTestCaption), uiString(StringDisplayTestFailed));
}

bool MessageBoxPrompts::keepDisplayMode() {
    // Only Yes keeps the mode; closing the box with Escape counts as No.
    return QMessageBox::question(nullptr, uiString(StringDisplayTestCaption), uiString(StringKeepMode),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace kax
