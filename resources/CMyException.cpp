// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/CMyException.h"

#include "resources/StringTable.h"

namespace kax {

// Looks the text up in the language current at construction and copies it, so a later change of
// language does not alter it.
CMyException::CMyException(uint32_t stringId) : std::runtime_error(loadString(stringId)) {}

// An empty reason adds no line break.
CMyException::CMyException(uint32_t stringId, const std::string& reason)
    : std::runtime_error(reason.empty() ? std::string(loadString(stringId))
                                        : loadString(stringId) + ("\n" + reason)) {}

} // namespace kax
