// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/MessageBox.h"

#include "platform/system/Text.h"

#include <SDL.h>
#include <cstdio>

namespace kax {

void SdlMessageBox::showError(const std::string& textCp1252) {
    const std::string text = cp1252ToUtf8(textCp1252);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // No caption of the program's own: the box carries the plain "Error" a system box would show.
    // Without a display (headless runs) SDL refuses; standard error has the text already, so the
    // refusal changes nothing.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}

} // namespace kax
