// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a web or mail address with the desktop's handler, as a click on a link does.

#include <string>

namespace kax {

// Starts xdg-open with the target, or else $BROWSER, or else sensible-browser, each with the target
// as its one argument (never through a shell); does not wait for the program. False when none of
// them could be started.
bool openLink(const std::string& target);

// Something that opens an address as openLink does; tests record instead.
using LinkOpener = bool (*)(const std::string& target);

} // namespace kax
