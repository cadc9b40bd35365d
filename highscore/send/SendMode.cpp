// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "highscore/send/SendMode.h"

#include "highscore/send/HighscoreDelivery.h"
#include "highscore/send/MailMessage.h"
#include "highscore/send/SendDialog.h"
#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "settings/Settings.h"
#include "ui/UiSupport.h"

#include <QMessageBox>

namespace kax {

void runSendHighscore(StorageArchive& archive, SettingsStore& store) {
    // Declared first, so it is destroyed last and outlives the dialog.
    QtSession session;
    const Settings settings = loadSettings(store);
    // Read once, so the score shown in the dialog is the same number that is mailed.
    const uint32_t score = bestStoredScore(settings);
    SendDialog dialog(fromCp1252(withNumber(archiveText(archive, "highscore.txt"), int32_t(score))));
    // Cancelling leaves here, before a transport exists or anything is delivered.
    if (dialog.exec() != QDialog::Accepted) return;

    SendmailTransport transport(SendmailSearch::system(), std::chrono::seconds(settings.mailTimeoutSeconds));
    // This call blocks: the transport waits for the mail program up to the configured timeout, so
    // the box below opens only once the result is known.
    const DeliveryResult result = deliverHighscore(
        {&archive, settings.recipient, ownMailAddress(), dialog.fields(), score, dataDirectory()}, transport);
    QMessageBox::information(nullptr, uiString(StringSendCaption),
                             QString::fromStdString(deliveryReportUtf8(archive, result)));
}

} // namespace kax
