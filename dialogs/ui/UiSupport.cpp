// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ui/UiSupport.h"

#include "platform/system/Text.h"
#include "resources/Language.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QTranslator>

// Outside the namespace: the macro declares the resource file's functions globally.
static void initKaxResources() {
    Q_INIT_RESOURCE(Kax);
}

namespace kax {

void loadUiResources() {
    static const bool loaded = (initKaxResources(), true);
    (void)loaded;
}

QtSession::QtSession() {
    if (QApplication::instance() == nullptr) own_ = std::make_unique<QApplication>(argc_, argv_);
    // The dialogs' windows carry the game's class (X11) and app id (Wayland), so the desktop shows
    // them under the game's launcher.
    QApplication::setApplicationName(QStringLiteral(KAX_APP_ID));
    QApplication::setApplicationDisplayName(QStringLiteral("Kax"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KAX_APP_ID));
    loadUiResources();
    translator_ = loadTranslation(currentLanguage());
    if (translator_) QCoreApplication::installTranslator(translator_.get());
}

QtSession::~QtSession() {
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
}

std::unique_ptr<QTranslator> loadTranslation(Language language) {
    if (language == LanguageGerman) return nullptr; // the dialogs' own texts
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/kax/i18n/kax_%1.qm").arg(QLatin1String(languageCode(language)))))
        return nullptr;
    return translator;
}

QIcon programIcon() {
    return QIcon(QStringLiteral(":/kax/Icon.png"));
}

namespace {

// A picture with words in it, in the current language: NAME.png in German, NAME-en.png in English.
QString pictureInLanguage(const char* name) {
    const QString base = QStringLiteral(":/kax/") + QLatin1String(name);
    if (currentLanguage() == LanguageGerman) return base + QStringLiteral(".png");
    return base + QLatin1Char('-') + QLatin1String(languageCode(currentLanguage())) + QStringLiteral(".png");
}

} // namespace

QPixmap infoPicture() {
    return QPixmap(pictureInLanguage("InfoPicture"));
}

QByteArray testPictureFile() {
    QFile file(pictureInLanguage("TestPicture"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fromCp1252(const std::string& text) {
    return QString::fromStdString(cp1252ToUtf8(text));
}

QString uiString(uint32_t id) {
    return fromCp1252(loadString(id));
}

} // namespace kax
