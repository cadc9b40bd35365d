// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog "Highscore versenden": the explanation with the best score, and the three fields the
// mail carries. "Versenden" is enabled exactly while every field holds text; Escape, closing and
// "Abbrechen" cancel.

#include "dialogs/send/HighscoreDelivery.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class SendDialog;
}

namespace kax {

class SendDialog : public QDialog {
    Q_OBJECT
public:
    explicit SendDialog(const QString& explanation, QWidget* parent = nullptr);
    ~SendDialog() override;

    // The game name the field starts with (the row's name, under which its run was played).
    void setGameName(const QString& name);
    // The fields in code page 1252, each cut to HighscoreFieldMaxLength characters.
    HighscoreFields fields() const;

    std::unique_ptr<Ui::SendDialog> ui;

private:
    void updateSendButton();
};

} // namespace kax
