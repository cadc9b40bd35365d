// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes the settings writer stores beside its counter i: a file holding counter i with other
// bytes was torn or mixed.

#include <cstdint>
#include <vector>

namespace kax {

inline std::vector<uint8_t> settingsPayload(unsigned long i) {
    std::vector<uint8_t> bytes(600);
    for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = uint8_t((i * 131 + at) % 251);
    return bytes;
}

} // namespace kax
