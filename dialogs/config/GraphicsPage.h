// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Graphik page: the display modes of 640 x 480 by depth with the display test, full screen or
// a window, and the crosshair's colour.

#include "dialogs/config/DisplayTest.h"
#include "dialogs/config/SheetPrompts.h"
#include "settings/Settings.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ui {
class GraphicsPage;
}

namespace kax {

class GraphicsPage : public QWidget {
    Q_OBJECT
public:
    GraphicsPage(const std::vector<uint32_t>& depths, const Settings& settings, DisplayTest& test,
                 SheetPrompts& prompts, QWidget* parent = nullptr);
    ~GraphicsPage() override;

    // The selected depth becomes colourDepth (without a selection it stays); the window and the
    // crosshair as chosen.
    void apply(Settings& settings) const;
    // "Test": tries the selected mode; the selection goes back to colourDepth unless the player
    // keeps the mode.
    void testSelectedMode();

    std::unique_ptr<Ui::GraphicsPage> ui;

private:
    uint32_t colourDepth_;
    DisplayTest& test_;
    SheetPrompts& prompts_;
};

} // namespace kax
