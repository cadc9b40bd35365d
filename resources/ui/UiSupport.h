#pragma once
// What the desktop dialogs share: the Qt application of a dialog mode, the program's pictures
// (icon 100, the Info picture 105, the display test's picture 102) and the string table as Qt text.

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace kax {

// Makes the process's QApplication unless one exists already (a test's), and the pictures
// available; the one it made ends with it.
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
};

// Makes the pictures of the Qt resource file available; QtSession does it, tests may call it alone.
void loadUiResources();

QIcon programIcon();
QPixmap infoPicture();
// The display test's picture as the PNG file's bytes.
QByteArray testPictureFile();

QString fromCp1252(const std::string& text);
// A string of the table as Qt text.
QString uiString(uint32_t id);

} // namespace kax
