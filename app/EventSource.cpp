// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EventSource.h"

#include "platform/window/InputHooks.h"

namespace kax {

void WindowEventSource::refreshInput(KeyboardHook& keyboard, MouseHook& mouse) {
    keyboard.refresh();
    if (mouse.isInstalled()) mouse.refresh();
}

} // namespace kax
