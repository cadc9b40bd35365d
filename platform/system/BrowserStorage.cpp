// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/BrowserStorage.h"

#include <emscripten.h>

namespace kax {

void keepUserFiles() {
    // The page's glue (web/kax-page.js) owns the storage and says when the browser refuses it.
    EM_ASM({
        if (Module.keepUserFiles) Module.keepUserFiles();
    });
}

} // namespace kax
