// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collector keys for the tests, made once per size, and their secret-key step done by GMP, apart
// from the collector's own arithmetic.

#include "tools/hiscore/CollectorKey.h"

#include <cstring>
#include <gmp.h>
#include <map>
#include <span>
#include <vector>

namespace kax {

inline const CollectorKey& keyOfBits(int bits) {
    static std::map<int, CollectorKey> keys;
    auto found = keys.find(bits);
    if (found == keys.end()) found = keys.emplace(bits, *generateCollectorKey(bits)).first;
    return found->second;
}

// c^d mod n as an L-byte big-endian block.
inline std::vector<uint8_t> rsaDecrypt(const CollectorKey& key, std::span<const uint8_t> cipher) {
    mpz_t c, d, n, m;
    mpz_inits(c, d, n, m, nullptr);
    mpz_import(c, cipher.size(), 1, 1, 1, 0, cipher.data());
    mpz_import(d, key.d.size(), 1, 1, 1, 0, key.d.data());
    mpz_import(n, key.n.size(), 1, 1, 1, 0, key.n.data());
    mpz_powm(m, c, d, n);
    std::vector<uint8_t> block(key.n.size());
    size_t count = 0;
    std::vector<uint8_t> raw(key.n.size());
    mpz_export(raw.data(), &count, 1, 1, 1, 0, m);
    std::memcpy(block.data() + block.size() - count, raw.data(), count);
    mpz_clears(c, d, n, m, nullptr);
    return block;
}

} // namespace kax
