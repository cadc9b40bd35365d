// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Creating a file the game writes for the player (a demo, a shown frame, a screenshot) without
// trusting what is at the path: a link there is not followed, and only a regular file is written,
// so a FIFO or a device in its place neither blocks the game nor takes the data.

#include "platform/system/Result.h"

#include <cstdio>
#include <string>

namespace kax {

// The file at path, created or emptied, open for writing; fails with the reason when it cannot be.
Result<std::FILE*> createUserFile(const std::string& path);

} // namespace kax
