// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A published file replaced at once: written beside its place, flushed, and renamed there, so a web
// server never sends half of it.

#include "platform/system/Result.h"

#include <string>
#include <string_view>

namespace kax {

// Fails when something other than a regular file or a link stands at the path (a folder, a device,
// a FIFO, a socket): that is never replaced, so a page named /dev/null leaves the device as it is.
Result<> checkReplaceable(const std::string& path);

// Fails with the reason when the file cannot be written (checkReplaceable's among them); nothing is
// left behind then.
Result<> writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace kax
