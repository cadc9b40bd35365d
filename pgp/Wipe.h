// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clearing of key material in a way the compiler may not drop as a dead store.

#include <cstddef>
#include <string.h>

namespace kax {

inline void wipe(void* data, size_t size) {
    explicit_bzero(data, size);
}

} // namespace kax
