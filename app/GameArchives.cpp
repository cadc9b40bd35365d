// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameArchives.h"

#include "resources/CMyException.h"
#include "resources/StringTable.h"
#include "settings/LanguageChoice.h"
#include "storage/StorageArchive.h"

#include <vector>

namespace kax {

// Takes the file list from archiveFilesFor, opens the first as the main archive and the second, if
// there is one, as its translation. A step that fails ends in a CMyException.
void openGameArchives(StorageArchive& storage, const std::string& archive) {
    const std::vector<std::string> files = archiveFilesFor(archive);
    if (Result<> opened = storage.open(files[0]); !opened)
        throw CMyException(StringStorageFailed, files[0] + ": " + opened.reason());
    if (!storage.holdsItsDirectory()) {
        storage.close();
        throw CMyException(StringStorageFailed, files[0] + ": " + ArchiveDamagedReason);
    }
    if (files.size() < 2) return;
    // The main archive is already open here, so a failed translation has to close it too.
    if (Result<> translation = storage.openTranslation(files[1]); !translation) {
        storage.close();
        throw CMyException(StringStorageFailed, files[1] + ": " + translation.reason());
    }
}

} // namespace kax
