// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/LinkLabel.h"

#include "platform/system/OpenLink.h"

#include <QMouseEvent>
#include <QPalette>

namespace kax {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent), opener_(&openLink) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // A failed opening is not reported: nothing here could help.
    if (event->button() == Qt::LeftButton && !target_.isEmpty()) opener_(target_.toStdString());
    QLabel::mousePressEvent(event);
}

} // namespace kax
