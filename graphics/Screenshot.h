// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes what the display shows as a PNG file: the player's screenshot key and the tests' way of
// looking at frames.

#include "platform/display/Surface.h"
#include "platform/system/Result.h"

#include <string>

namespace kax {

// Writes the surface as an 8-bit RGB PNG into a regular file (a link at the path is not followed);
// fails with the reason when it cannot be written (no partial file is left behind).
Result<> writeSurfacePng(const Surface& surface, const std::string& path);

// Saves the surface as a new "kax-YYYYMMDD-HHMMSS.png" in ${XDG_PICTURES_DIR:-$HOME/Pictures}/kax
// and gives its path; fails with the file or folder and the reason when it could not be written.
Result<std::string> saveScreenshot(const Surface& surface);

} // namespace kax
