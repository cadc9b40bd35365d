// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/config/InfoPage.h"

#include "dialogs/config/InfoLinks.h"
#include "dialogs/config/SortedList.h"
#include "dialogs/ui/UiSupport.h"
#include "resources/Language.h"
#include "ui_InfoPage.h"

namespace kax {
namespace {

// Lists the languages with their Language number as item data and gives the link labels their
// targets in the constructor; apply turns the selected number back into a language code. The
// automatic choice is -1, which no Language can collide with because their numbers start at 0, and
// it is stored as an empty code.
constexpr int LocaleLanguage = -1; // the item of no language chosen

} // namespace

InfoPage::InfoPage(LinkOpener opener, const Settings& settings, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::InfoPage>()) {
    ui->setupUi(this);
    // Each language by its own name; the locale's choice in the dialog's language.
    std::vector<ListEntry> languages = {
        {QCoreApplication::translate("InfoPage", "automatisch (wie das System)"), LocaleLanguage}};
    for (uint32_t l = 0; l < LanguageCount; ++l)
        languages.push_back({QString::fromLatin1(languageName(Language(l))), int(l)});
    fillSorted(*ui->languageList, std::move(languages));
    const std::optional<Language> chosen = languageOfCode(settings.language);
    // A stored code that languageOfCode does not recognise also selects the automatic entry, so a
    // later apply replaces it with the empty code.
    selectByData(*ui->languageList, chosen ? int(*chosen) : LocaleLanguage);
    ui->pictureLabel->setPixmap(infoPicture());
    ui->versionLabel->setText(QStringLiteral("Version " KAX_VERSION));
    for (const InfoLink& link : InfoLinks) {
        auto* label = findChild<LinkLabel*>(QString::fromLatin1(link.label));
        // A name without a matching LinkLabel in the form is skipped, and the remaining links are
        // still set up.
        if (label == nullptr) continue;
        label->setTarget(QString::fromLatin1(link.target));
        label->setOpener(opener);
    }
}

InfoPage::~InfoPage() = default;

void InfoPage::apply(Settings& settings) const {
    const int language = ui->languageList->currentData().toInt();
    settings.language = language == LocaleLanguage ? "" : languageCode(Language(language));
}

} // namespace kax
