// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the game's archives, for the game and the send dialog alike.

#include <string>

namespace kax {

class StorageArchive;

// Opens the archive and, in a language other than German, its translation beside it; throws
// CMyException (StringStorageFailed) naming the file that cannot be opened and why, and leaves
// neither open then.
void openGameArchives(StorageArchive& storage, const std::string& archive);

} // namespace kax
