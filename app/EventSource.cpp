// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EventSource.h"

#include "platform/window/InputHooks.h"

namespace kax {

// Serves the pump's events one at a time: a pass polls once, and the false that ends it drops the
// batch, so the next call polls again.
bool WindowEventSource::nextEvent(WindowEvent& event) {
    if (batch_ == nullptr) {
        batch_ = &pump_.poll();
        next_ = 0;
    }
    if (next_ < batch_->size()) {
        event = (*batch_)[next_++];
        return true;
    }
    batch_ = nullptr;
    return false;
}

void WindowEventSource::readInput(KeyboardHook& keyboard, MouseHook& mouse) {
    keyboard.refresh();
    if (mouse.isInstalled()) mouse.refresh();
}

} // namespace kax
