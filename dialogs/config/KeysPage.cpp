// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/KeysPage.h"

#include "dialogs/config/KeyNames.h"
#include "platform/window/VirtualKeys.h"
#include "ui_KeysPage.h"

#include <QKeyEvent>
#include <QPushButton>

namespace kax {
namespace {

// Keys named by the character they write: the name is what the key wrote on this layout.
bool isNamedByCharacter(uint8_t vk) {
    // In the Windows numbering the first range also takes in plus, comma, minus and period, which
    // lie between VkOem1 and VkOem2.
    return (vk >= VkOem1 && vk <= VkOem3) || (vk >= VkOem4 && vk <= VkOem7) || vk == VkOem102;
}

} // namespace

KeysPage::KeysPage(const std::array<uint8_t, GameKeyCount>& keys, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::KeysPage>()), keys_(keys) {
    ui->setupUi(this);
    for (uint32_t i = 0; i < GameKeyCount; ++i) {
        names_[i] = keyName(keys_[i]);
        // The filter sees a key before the button does, so Space can be assigned instead of
        // clicking the button again.
        keyButton(i)->installEventFilter(this);
        connect(keyButton(i), &QPushButton::clicked, this, [this, i] { startWaiting(int(i)); });
    }
    showKeys();
}

KeysPage::~KeysPage() = default;

QPushButton* KeysPage::keyButton(uint32_t gameKey) const {
    // The order is that of the indices in keys_ and in Settings::gameKeys; changing it would put
    // keys on the wrong buttons.
    QPushButton* const buttons[GameKeyCount] = {ui->weaponKey, ui->leftKey, ui->rightKey};
    return buttons[gameKey];
}

void KeysPage::apply(Settings& settings) const {
    settings.gameKeys = keys_;
}

void KeysPage::startWaiting(int gameKey) {
    waiting_ = gameKey;
    showKeys();
    ui->noticeLabel->clear();
}

void KeysPage::stopWaiting() {
    waiting_ = -1;
    showKeys();
}

void KeysPage::showKeys() {
    for (uint32_t i = 0; i < GameKeyCount; ++i)
        keyButton(i)->setText(int(i) == waiting_ ? QCoreApplication::translate("KeysPage", "Taste drücken …")
                                                 : names_[i]);
}

void KeysPage::takeKey(uint8_t vk, const QString& typed) {
    // Copied first, because stopWaiting sets waiting_ to -1.
    const auto gameKey = uint32_t(waiting_);
    // Waiting ends for a refused key too; the old key stays, and the player must click again.
    stopWaiting();
    if (vk == VkNone) {
        ui->noticeLabel->setText(
            QCoreApplication::translate("KeysPage", "Diese Taste kann das Spiel nicht lesen."));
        return;
    }
    if (isFixedKey(vk)) {
        ui->noticeLabel->setText(
            QCoreApplication::translate("KeysPage", "%1 ist im Spiel fest belegt.").arg(keyName(vk)));
        return;
    }
    QString name = keyName(vk);
    // Text that is empty, longer than one character or not printable, as with a control
    // combination, leaves the name from keyName.
    if (isNamedByCharacter(vk) && typed.size() == 1 && typed.at(0).isPrint()) name = typed.toUpper();
    for (uint32_t other = 0; other < GameKeyCount; ++other) {
        // With weapon on A and left on B, giving B to weapon moves A to left. This must run before
        // keys_[gameKey] is overwritten, as it hands on the old key and name.
        if (other == gameKey || keys_[other] != vk) continue;
        keys_[other] = keys_[gameKey];
        names_[other] = names_[gameKey];
    }
    keys_[gameKey] = vk;
    names_[gameKey] = name;
    ui->noticeLabel->clear();
    showKeys();
}

bool KeysPage::eventFilter(QObject* watched, QEvent* event) {
    // Events of the other buttons, and all events while nothing waits, take the normal path.
    if (waiting_ < 0 || watched != keyButton(uint32_t(waiting_))) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: // the key is the page's, not a shortcut's
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Repeats of a held key are swallowed without being taken, and waiting goes on.
        if (!key.isAutoRepeat()) takeKey(virtualKeyOf(key), key.text());
        return true;
    }
    case QEvent::FocusOut:
        stopWaiting();
        // The button must still see the event to update its own focus state.
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace kax
