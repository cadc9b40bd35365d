// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// In the browser a link opens in a new tab, and the game's page stays where it is.
#include "platform/system/OpenLink.h"
#include "platform/system/Paths.h"

#include <emscripten.h>

namespace kax {

namespace {

// The game's own files (the manual) lie beside the page: their file addresses become the page's.
std::string pageAddress(const std::string& target) {
    const std::string game = fileUrl(BrowserExecutablePath);
    const std::string folder = game.substr(0, game.rfind('/') + 1);
    return target.rfind(folder, 0) == 0 ? target.substr(folder.size()) : target;
}

} // namespace

bool openLink(const std::string& target) {
    // noopener: the new tab gets no handle on the game's page (and window.open then answers null,
    // so only a refusal by the browser, which throws, counts as failure).
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), "_blank", "noopener");
                       return 1;
                   } catch (refused) {
                       return 0;
                   }
               },
               pageAddress(target).c_str()) != 0;
}

} // namespace kax
