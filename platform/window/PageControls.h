// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls the browser's page puts beside the game. The full-screen button acts inside the
// click itself, as the browser allows full screen only then. The desktop has no page.

#include <functional>

namespace kax {

#if defined(__EMSCRIPTEN__)
// action runs when the page's full-screen button (#kax-full-screen) is clicked.
void setFullScreenButtonAction(std::function<void()> action);
#else
inline void setFullScreenButtonAction(std::function<void()>) {}
#endif

} // namespace kax
