// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two desktop modes of the configuration: the sheet, and the preview of the Info picture.
// Free of Qt, so the run modes can call them.

namespace kax {

class SettingsStore;

// Loads the settings, shows the sheet and, after OK, stores every setting it edits. activeOwner:
// the sheet belongs to the active window, if there is one. True when OK stored the settings.
bool runConfigurationSheet(SettingsStore& store, bool activeOwner);

// The Info picture in a window titled "Preview", until that window is closed.
void showPreview();

} // namespace kax
