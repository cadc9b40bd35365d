// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collector's secret key from its file, with the passphrase from a file or, when the key is
// protected and no file is given, from the terminal. The file's bytes and the passphrase are wiped
// on every way out.

#include "platform/system/Result.h"
#include "tools/collector/SecretKeyOperation.h"

#include <optional>
#include <string>
#include <vector>

namespace kax {

struct LoadedKey {
    SecretKeyOperation operation;
    std::vector<uint8_t> id; // the key identifier messages name
};

// Fails with "PATH: reason" when there is no key.
Result<LoadedKey> loadCollectorKey(const std::string& path, const std::optional<std::string>& passphraseFile);

} // namespace kax
