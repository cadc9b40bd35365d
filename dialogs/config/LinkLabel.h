// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that acts as a link: its own text, underlined, in blue, on one line, with the hand
// pointer; a left button press opens its target (a web or "mailto:" address).

#include "platform/system/OpenLink.h"

#include <QLabel>
#include <QString>

namespace kax {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void setTarget(const QString& target) { target_ = target; }
    const QString& target() const { return target_; }
    void setOpener(LinkOpener opener) { opener_ = opener; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString target_;
    LinkOpener opener_;
};

} // namespace kax
