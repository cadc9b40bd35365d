// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The send dialog offscreen: "Versenden" only with all three fields filled, fields cut to 127
// characters of code page 1252, the tab order, and the silent ways out.

#include "dialogs/send/SendDialog.h"

#include "tests/support/QtSessionEnvironment.h"
#include "ui_SendDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kax {
namespace {

TEST(SendDialog, SendIsEnabledExactlyWhileEveryFieldHoldsText) {
    // The text passed in is shown as the explanation and does not count as a field: the button
    // starts disabled.
    SendDialog dialog("Dein bestes Ergebnis: 500 Punkte.");
    EXPECT_EQ(dialog.windowTitle(), "Highscore versenden");
    EXPECT_EQ(dialog.ui->explanation->toPlainText(), "Dein bestes Ergebnis: 500 Punkte.");
    EXPECT_FALSE(dialog.ui->sendButton->isEnabled());
    QTest::keyClicks(dialog.ui->nameEdit, "Anna");
    QTest::keyClicks(dialog.ui->gameEdit, "Ace");
    EXPECT_FALSE(dialog.ui->sendButton->isEnabled());
    // One character is enough; the button asks whether the field holds text, not whether it looks
    // like a mail address.
    QTest::keyClicks(dialog.ui->mailEdit, "a");
    EXPECT_TRUE(dialog.ui->sendButton->isEnabled());
    QTest::keyClick(dialog.ui->mailEdit, Qt::Key_Backspace);
    EXPECT_FALSE(dialog.ui->sendButton->isEnabled());
    QTest::keyClicks(dialog.ui->mailEdit, "anna@example.org");
    // Emptying a field from code must count just as typing does, and any one empty field disables
    // the button though the other two are filled.
    dialog.ui->gameEdit->clear();
    EXPECT_FALSE(dialog.ui->sendButton->isEnabled());
}

TEST(SendDialog, FieldsAreSentAsTheirFirst127Characters) {
    SendDialog dialog("");
    dialog.ui->nameEdit->setText(QString(200, QChar('n')));
    dialog.ui->gameEdit->setText(QString(200, QChar(0xE4))); // one byte each in code page 1252
    dialog.ui->mailEdit->setText("anna@example.org");
    QTest::mouseClick(dialog.ui->sendButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const HighscoreFields fields = dialog.fields();
    EXPECT_EQ(fields.name, std::string(127, 'n'));
    // The ä is the single byte E4 in code page 1252, so 127 characters give 127 bytes. In UTF-8
    // they would take 254.
    EXPECT_EQ(fields.game, std::string(127, '\xE4'));
    EXPECT_EQ(fields.mail, "anna@example.org");
}

TEST(SendDialog, TabGoesNameGameMailThenTheButtons) {
    SendDialog dialog("text");
    dialog.ui->mailEdit->setText("x"); // so that "Versenden" takes the focus too
    dialog.ui->nameEdit->setText("x");
    dialog.ui->gameEdit->setText("x");
    dialog.show();
    // Keyboard focus belongs to the active window, so the test waits for activation before it asks
    // which widget has the focus.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.ui->nameEdit);
    // The last entry is the first field again, so the five steps also check that the order wraps
    // around.
    const QWidget* expected[] = {dialog.ui->gameEdit, dialog.ui->mailEdit, dialog.ui->sendButton,
                                 dialog.ui->cancelButton, dialog.ui->nameEdit};
    for (const QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // The explanation takes no focus at all; otherwise it would be one more stop in the order.
    EXPECT_EQ(dialog.ui->explanation->focusPolicy(), Qt::NoFocus);
}

TEST(SendDialog, EscapeCancelAndClosingEndWithoutSending) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        SendDialog dialog("");
        // All fields are filled, so sending would be possible and the rejection is due to the way
        // out alone.
        dialog.ui->nameEdit->setText("a");
        dialog.ui->gameEdit->setText("b");
        dialog.ui->mailEdit->setText("c");
        dialog.show();
        // A new dialog's result already equals Rejected, which is 0. Setting -1 first makes sure
        // the value checked below comes from closing it.
        dialog.setResult(-1);
        if (way == 0) QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == 1) QTest::mouseClick(dialog.ui->cancelButton, Qt::LeftButton);
        if (way == 2) dialog.close();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

} // namespace
} // namespace kax
