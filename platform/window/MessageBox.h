// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports a fatal failure to the player: a message box with the error icon, and the same text on
// standard error (which is all a headless run has).

#include <string>
#include <vector>

namespace kax {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Text in code page 1252; blocks until the player closes the box.
    virtual void showError(const std::string& textCp1252) = 0;
};

class SdlMessageBox final : public MessageBox {
public:
    void showError(const std::string& textCp1252) override;
};

// Records what would have been shown.
class RecordingMessageBox final : public MessageBox {
public:
    void showError(const std::string& textCp1252) override { shown.push_back(textCp1252); }
    std::vector<std::string> shown;
};

} // namespace kax
