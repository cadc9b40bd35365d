// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the desktop dialogs share: the Qt application of a dialog mode, the program's pictures
// (icon 100, the Info picture 105, the display test's picture 102) and the string table as Qt text.

#include "resources/Language.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTranslator>
#include <cstdint>
#include <memory>
#include <string>

namespace kax {

// Makes the process's QApplication unless one exists already (a test's), the pictures available
// and the dialogs speak the current language; the application it made and the translation it
// installed end with it.
class QtSession {
public:
    QtSession();
    ~QtSession();
    QtSession(const QtSession&) = delete;
    QtSession& operator=(const QtSession&) = delete;

private:
    int argc_ = 1;
    char name_[4] = "kax";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> own_;
    std::unique_ptr<QTranslator> translator_;
};

// The dialogs' translation into a language; null for German, their own language, or when the
// program holds no translation into it.
std::unique_ptr<QTranslator> loadTranslation(Language language);

// Makes the pictures of the Qt resource file available; QtSession does it, tests may call it alone.
void loadUiResources();

QIcon programIcon();
QPixmap infoPicture();
// The Info picture and the display test's picture are those of the current language.
// The display test's picture as the PNG file's bytes.
QByteArray testPictureFile();

QString fromCp1252(const std::string& text);
// A string of the table as Qt text.
QString uiString(uint32_t id);

} // namespace kax
