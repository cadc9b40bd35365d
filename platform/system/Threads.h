// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether work may go to threads of its own. The browser build has none (a page gets threads only
// when it is served cross-origin isolated): there the work runs where it is asked for.

namespace kax {

#if defined(__EMSCRIPTEN__)
constexpr bool PlatformHasThreads = false;
#else
constexpr bool PlatformHasThreads = true;
#endif

} // namespace kax
