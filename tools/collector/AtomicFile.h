// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A published file replaced at once: written beside its place, flushed, and renamed there, so a web
// server never sends half of it.

#include <string>
#include <string_view>

namespace kax {

// False with the reason when the file cannot be written; nothing is left behind then.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

} // namespace kax
