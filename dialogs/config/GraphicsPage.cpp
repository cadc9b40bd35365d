// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/GraphicsPage.h"

#include "dialogs/config/SortedList.h"
#include "dialogs/ui/UiSupport.h"
#include "platform/system/Text.h"
#include "resources/StringTable.h"
#include "ui_GraphicsPage.h"

namespace kax {

namespace {

// Fills three lists from the settings and reads the choices back through each entry's item data,
// so sorting and translation cannot change what a choice means. The constructor selects the stored
// values, a click on the test button runs testSelectedMode, and apply copies the current choices
// out. colourDepth_ holds the depth the page was opened with; a test that does not end in a yes
// goes back to it.
QString text(const char* german) {
    return QCoreApplication::translate("GraphicsPage", german);
}

const char* const FullScreenText = QT_TRANSLATE_NOOP("GraphicsPage", "Vollbild");
const char* const WindowText = QT_TRANSLATE_NOOP("GraphicsPage", "Fenster");
// The crosshair's colours, in the order of CrosshairColour.
const char* const CrosshairTexts[CrosshairColourCount] = {
    QT_TRANSLATE_NOOP("GraphicsPage", "Rot"), QT_TRANSLATE_NOOP("GraphicsPage", "Gelb"),
    QT_TRANSLATE_NOOP("GraphicsPage", "Weiß"), QT_TRANSLATE_NOOP("GraphicsPage", "Türkis")};

} // namespace

GraphicsPage::GraphicsPage(const std::vector<uint32_t>& depths, const Settings& settings, DisplayTest& test,
                           SheetPrompts& prompts, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GraphicsPage>()), colourDepth_(settings.colourDepth),
      test_(test), prompts_(prompts) {
    ui->setupUi(this);
    std::vector<ListEntry> entries;
    for (uint32_t depth : depths)
        entries.push_back({fromCp1252(withNumber(loadString(StringBitsPerPixel), depth)), int(depth)});
    fillSorted(*ui->modeList, std::move(entries));
    // A stored depth that is not among depths leaves the list without a selection, which apply and
    // testSelectedMode both check for.
    selectByData(*ui->modeList, int(colourDepth_));
    fillSorted(*ui->screenList, {{text(FullScreenText), 1}, {text(WindowText), 0}});
    selectByData(*ui->screenList, int(settings.fullScreen));
    std::vector<ListEntry> colours;
    for (unsigned c = 0; c < CrosshairColourCount; ++c) colours.push_back({text(CrosshairTexts[c]), int(c)});
    fillSorted(*ui->crosshairList, std::move(colours));
    selectByData(*ui->crosshairList, settings.crosshairColour);
    connect(ui->testButton, &QPushButton::clicked, this, &GraphicsPage::testSelectedMode);
}

// Defined here because the header only declares Ui::GraphicsPage, and unique_ptr needs the full
// type to delete it.
GraphicsPage::~GraphicsPage() = default;

void GraphicsPage::apply(Settings& settings) const {
    // Without a selection currentData().toInt() would give 0 and overwrite the stored depth.
    if (ui->modeList->currentIndex() >= 0)
        settings.colourDepth = uint32_t(ui->modeList->currentData().toInt());
    settings.fullScreen = uint32_t(ui->screenList->currentData().toInt());
    settings.crosshairColour = CrosshairColour(ui->crosshairList->currentData().toInt());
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
    // colourDepth_ does not follow a kept mode: opened with 16, keeping 32 and then cancelling a
    // test of 24 selects 16 again.
    if (!keep) selectByData(*ui->modeList, int(colourDepth_));
}

} // namespace kax
