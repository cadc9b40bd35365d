// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions and notices of the display test, as the Graphik page asks them; tests answer them
// themselves.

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
};

// Message boxes without an owner, captioned "DirectDraw test".
class MessageBoxPrompts final : public SheetPrompts {
public:
    void displayTestNotice() override;
    void displayTestFailed() override;
    bool keepDisplayMode() override;
};

} // namespace kax
