// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/DecoderTables.h"

#include "sound/mp3/Mp3Stream.h"

#include <mutex>

namespace kax {

void ensureDecoderTables() {
    static std::once_flag built;
    std::call_once(built, initDecoderTables);
}

} // namespace kax
