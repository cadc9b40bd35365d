// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// In the browser the failure is told on the page, beside the game, and in the browser's console.
#include "platform/system/Text.h"
#include "platform/window/MessageBox.h"

#include <cstdio>
#include <emscripten.h>

namespace kax {

void SdlMessageBox::showError(const std::string& textCp1252) {
    const std::string text = cp1252ToUtf8(textCp1252);
    std::fprintf(stderr, "%s\n", text.c_str());
    EM_ASM(
        {
            if (Module.tellError) Module.tellError(UTF8ToString($0));
        },
        text.c_str());
}

} // namespace kax
