// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the program says what went wrong without stopping: one line on standard
// error, prefixed with the program's name. Nothing else in the program writes diagnostics.

#include <string>

namespace kax {

void reportDiagnostic(const std::string& text);

} // namespace kax
