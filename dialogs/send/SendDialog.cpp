// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/send/SendDialog.h"

#include "dialogs/ui/UiSupport.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "ui_SendDialog.h"

namespace kax {

namespace {

std::string fieldText(const QString& text) {
    return utf8ToCp1252(text.toStdString()).substr(0, HighscoreFieldMaxLength);
}

} // namespace

SendDialog::SendDialog(const QString& explanation, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::SendDialog>()) {
    ui->setupUi(this);
    setWindowTitle(uiString(StringSendCaption));
    setWindowIcon(programIcon());
    ui->explanation->setPlainText(explanation);
    for (QLineEdit* field : {ui->nameEdit, ui->gameEdit, ui->mailEdit})
        connect(field, &QLineEdit::textChanged, this, &SendDialog::updateSendButton);
    updateSendButton();
    ui->nameEdit->setFocus();
}

SendDialog::~SendDialog() = default;

void SendDialog::updateSendButton() {
    ui->sendButton->setEnabled(!ui->nameEdit->text().isEmpty() && !ui->gameEdit->text().isEmpty() &&
                               !ui->mailEdit->text().isEmpty());
}

void SendDialog::setGameName(const QString& name) {
    ui->gameEdit->setText(name);
}

HighscoreFields SendDialog::fields() const {
    return {fieldText(ui->gameEdit->text()), fieldText(ui->nameEdit->text()),
            fieldText(ui->mailEdit->text())};
}

} // namespace kax
