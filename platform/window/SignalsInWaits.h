// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM and SIGINT while the game waits on the window system. SDL turns both into a quit that its
// next event pump reports, but some of its window calls wait for the window manager with no limit
// (a window mapped while the manager starts, or by a manager that hangs, is never shown), and such
// a wait never reaches the pump. While one runs, these signals end the game at once, as they end a
// program that handles neither: what the game does at its end is skipped then (at the start there
// is nothing to store yet), which beats a game that only SIGKILL ends. At any other time they go to
// the handlers that were there before (SDL's).

namespace kax {

// Puts the handlers in front of the ones installed now (SDL's, once its video runs) and takes them
// away again, before SDL's video ends, which then removes its own.
void catchSignalsInWaits();
void releaseSignalsInWaits();

// Marks a call that may wait on the window system for ever.
class WindowSystemWait {
public:
    WindowSystemWait();
    ~WindowSystemWait();
    WindowSystemWait(const WindowSystemWait&) = delete;
    WindowSystemWait& operator=(const WindowSystemWait&) = delete;
};

} // namespace kax
