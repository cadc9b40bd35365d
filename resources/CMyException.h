// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one exception type, for the failures that end the game: a text of the string table, or a
// text that names what failed (a damaged picture, say). runMain catches it, shuts the game down in
// order, shows the text and ends with status 1.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kax {

class CMyException : public std::runtime_error {
public:
    explicit CMyException(uint32_t stringId);
    // The text of the string table, then on its own line the reason the system gave.
    CMyException(uint32_t stringId, const std::string& reason);
    // A text of its own, not from the string table.
    explicit CMyException(const std::string& text) : std::runtime_error(text) {}
};

} // namespace kax
