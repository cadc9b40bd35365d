// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Diagnostics.h"

#include <cstdio>

namespace kax {

void reportDiagnostic(const std::string& text) {
    std::fprintf(stderr, "kax: %s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace kax
