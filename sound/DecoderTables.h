// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoder's tables are built once per process, on the main thread, by whichever sound object
// needs them first.

namespace kax {

void ensureDecoderTables();

} // namespace kax
