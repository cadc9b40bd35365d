// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The send mode: the dialog over the player's own best score (the best verified row that has a
// run), then the mail with the run, and a box that says how it went; without such a row only a box
// that says so. Free of Qt, so the run modes can call it.

#include <string>

namespace kax {

class SettingsStore;
class StorageArchive;

// Returns when the box is closed or the dialog was cancelled (silently).
void runSendHighscore(StorageArchive& archive, SettingsStore& store, const std::string& runsFolder);

} // namespace kax
