// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/send/SendMode.h"

#include "dialogs/send/HighscoreDelivery.h"
#include "dialogs/send/MailMessage.h"
#include "dialogs/send/SendDialog.h"
#include "dialogs/ui/UiSupport.h"
#include "platform/system/Paths.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "settings/Settings.h"

#include <QMessageBox>

namespace kax {

void runSendHighscore(StorageArchive& archive, SettingsStore& store, const std::string& runsFolder) {
    QtSession session;
    const Settings settings = loadSettings(store);
    const std::optional<RowRun> own = scoreToSend(settings, runsFolder);
    if (!own) { // nothing of the player's to send
        QMessageBox::information(nullptr, uiString(StringSendCaption), uiString(StringNoOwnScore));
        return;
    }
    const auto score = uint32_t(own->row.score());
    SendDialog dialog(fromCp1252(withNumber(archiveText(archive, "highscore.txt"), int32_t(score))));
    // The collector takes a run only under the name it was played as: the row's.
    dialog.setGameName(fromCp1252(own->row.name()));
    if (dialog.exec() != QDialog::Accepted) return;

    SendmailTransport transport(SendmailSearch::system(), std::chrono::seconds(settings.mailTimeoutSeconds));
    const DeliveryResult result = deliverHighscore(
        {&archive, settings.recipient, ownMailAddress(), dialog.fields(), score, dataDirectory(), own->run},
        transport);
    QMessageBox::information(nullptr, uiString(StringSendCaption),
                             QString::fromStdString(deliveryReportUtf8(archive, result)));
}

} // namespace kax
