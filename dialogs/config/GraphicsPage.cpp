// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/GraphicsPage.h"

#include "dialogs/config/SortedList.h"
#include "dialogs/ui/UiSupport.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "ui_GraphicsPage.h"

namespace kax {

GraphicsPage::GraphicsPage(const std::vector<uint32_t>& depths, uint32_t colourDepth, DisplayTest& test,
                           SheetPrompts& prompts, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GraphicsPage>()), colourDepth_(colourDepth), test_(test),
      prompts_(prompts) {
    ui->setupUi(this);
    std::vector<ListEntry> entries;
    for (uint32_t depth : depths)
        entries.push_back({fromCp1252(withNumber(loadString(StringBitsPerPixel), depth)), int(depth)});
    fillSorted(*ui->modeList, std::move(entries));
    selectByData(*ui->modeList, int(colourDepth_));
    connect(ui->testButton, &QPushButton::clicked, this, &GraphicsPage::testSelectedMode);
}

GraphicsPage::~GraphicsPage() = default;

void GraphicsPage::apply(Settings& settings) const {
    if (ui->modeList->currentIndex() >= 0)
        settings.colourDepth = uint32_t(ui->modeList->currentData().toInt());
}

void GraphicsPage::testSelectedMode() {
    bool keep = false;
    if (ui->modeList->currentIndex() >= 0) {
        prompts_.displayTestNotice();
        switch (test_.run(uint32_t(ui->modeList->currentData().toInt()))) {
        case DisplayTestResult::Passed:
            keep = prompts_.keepDisplayMode();
            break;
        case DisplayTestResult::Failed:
            prompts_.displayTestFailed();
            break;
        case DisplayTestResult::Cancelled:
            break;
        }
    }
    if (!keep) selectByData(*ui->modeList, int(colourDepth_));
}

} // namespace kax
