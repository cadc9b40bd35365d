// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In the browser the player's files (the settings file) live in the page's memory and are kept in
// the browser's IndexedDB, which the page loads before the game starts. After each change the files
// are written there; the page tells the player when the browser refuses to keep them. On the desktop
// the files are on disk already and there is nothing to do.

namespace kax {

#if defined(__EMSCRIPTEN__)
// Starts writing the player's files to the browser's storage; returns at once.
void keepUserFiles();
#else
inline void keepUserFiles() {}
#endif

} // namespace kax
