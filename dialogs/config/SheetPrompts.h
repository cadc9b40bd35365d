// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions and notices of the sheet: the display test's, as the Graphik page asks them, and
// the notice that OK could not store the settings; tests answer them themselves.

#include <QString>

class QWidget;

namespace kax {

class SheetPrompts {
public:
    virtual ~SheetPrompts() = default;
    // Says that the mode is about to be tried for five seconds.
    virtual void displayTestNotice() = 0;
    // Says that the mode could not be set.
    virtual void displayTestFailed() = 0;
    // Asks whether to keep the tried mode.
    virtual bool keepDisplayMode() = 0;
    // Says over the sheet that its settings could not be stored, and why.
    virtual void settingsNotStored(QWidget* sheet, const QString& text) = 0;
};

// Message boxes: the display test's without an owner, captioned "DirectDraw test"; the store's
// over the sheet, captioned as the sheet.
class MessageBoxPrompts final : public SheetPrompts {
public:
    void displayTestNotice() override;
    void displayTestFailed() override;
    bool keepDisplayMode() override;
    void settingsNotStored(QWidget* sheet, const QString& text) override;
};

} // namespace kax
