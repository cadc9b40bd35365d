// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/PageControls.h"

#include <emscripten/html5.h>
#include <utility>

namespace kax {

namespace {

std::function<void()>& fullScreenAction() {
    static std::function<void()> action;
    return action;
}

// Registered through emscripten, so a full-screen request made here counts as made in the click.
EM_BOOL fullScreenClicked(int, const EmscriptenMouseEvent*, void*) {
    if (fullScreenAction()) fullScreenAction()();
    return EM_TRUE;
}

} // namespace

void setFullScreenButtonAction(std::function<void()> action) {
    fullScreenAction() = std::move(action);
    emscripten_set_click_callback("#kax-full-screen", nullptr, EM_FALSE, &fullScreenClicked);
}

} // namespace kax
