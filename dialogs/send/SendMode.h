// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The send mode: the dialog over the stored table's best verified score, then the mail, and a box
// that says how it went. Free of Qt, so the run modes can call it.

namespace kax {

class SettingsStore;
class StorageArchive;

// Returns when the box is closed or the dialog was cancelled (silently).
void runSendHighscore(StorageArchive& archive, SettingsStore& store);

} // namespace kax
