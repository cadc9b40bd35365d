// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A GMP integer for key material: its limbs are overwritten before they are freed.

#include "pgp/Wipe.h"

#include <cstdint>
#include <gmp.h>
#include <span>
#include <vector>

namespace kax {

class SecretInteger {
public:
    SecretInteger() { mpz_init(value); }
    // From big-endian bytes.
    explicit SecretInteger(std::span<const uint8_t> bytes) : SecretInteger() {
        mpz_import(value, bytes.size(), 1, 1, 1, 0, bytes.data());
    }
    ~SecretInteger() {
        wipe(value->_mp_d, sizeof(mp_limb_t) * size_t(value->_mp_alloc));
        mpz_clear(value);
    }
    SecretInteger(const SecretInteger&) = delete;
    SecretInteger& operator=(const SecretInteger&) = delete;

    // Big-endian bytes without leading zeros.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out((mpz_sizeinbase(value, 2) + 7) / 8);
        size_t count = 0;
        mpz_export(out.data(), &count, 1, 1, 1, 0, value);
        out.resize(count);
        return out;
    }

    mpz_t value;
};

} // namespace kax
