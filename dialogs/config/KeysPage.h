// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Steuerung page: the three game keys by name. Clicking one waits for the next key pressed,
// which becomes that game key; the keys the game keeps for itself are refused with a word, and a
// key another game key has already trades places with it.

#include "settings/GameKeys.h"
#include "settings/Settings.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class KeysPage;
}

class QPushButton;

namespace kax {

class KeysPage : public QWidget {
    Q_OBJECT
public:
    explicit KeysPage(const std::array<uint8_t, GameKeyCount>& keys, QWidget* parent = nullptr);
    ~KeysPage() override;

    // The page's keys become the game keys.
    void apply(Settings& settings) const;
    // The game key waiting for its new key, or -1.
    int waiting() const { return waiting_; }
    // The button of a game key.
    QPushButton* keyButton(uint32_t gameKey) const;

    std::unique_ptr<Ui::KeysPage> ui;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startWaiting(int gameKey);
    void stopWaiting();
    // A key pressed while a game key waits; typed is what it wrote, for keys named by their character.
    void takeKey(uint8_t vk, const QString& typed);
    void showKeys();

    std::array<uint8_t, GameKeyCount> keys_;
    std::array<QString, GameKeyCount> names_;
    int waiting_ = -1;
};

} // namespace kax
