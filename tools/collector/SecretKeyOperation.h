// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The RSA secret-key operation of the collector's key with the Chinese remainder theorem: the
// number is raised to d mod p-1 and d mod q-1 separately and the two residues are joined with
// u = p^-1 mod q, in GMP's constant-time exponentiation. Every result is raised to e again and
// compared, so a damaged key never hands out a wrong session key block.

#include "pgp/MultiPrecision.h"
#include "tools/hiscore/CollectorKey.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kax {

class SecretKeyOperation {
public:
    // Nothing when the key's numbers do not fit the arithmetic (more than 1280 bits) or do not
    // work together (a round trip of a test number fails).
    static std::optional<SecretKeyOperation> of(const CollectorKey& key);
    ~SecretKeyOperation();
    SecretKeyOperation(const SecretKeyOperation& other) = default;
    SecretKeyOperation& operator=(const SecretKeyOperation&) = delete;

    // The modulus's length in bytes: the length of the blocks it decrypts to.
    size_t blockLength() const { return blockLength_; }
    // c^d mod n as a big-endian block of blockLength bytes; nothing when c is not below n.
    std::optional<std::vector<uint8_t>> decrypt(std::span<const uint8_t> cipher) const;

private:
    SecretKeyOperation() = default;
    bool raise(MpNumber& result, const MpNumber& c) const;

    MpNumber n_{}, e_{}, p_{}, q_{}, dp_{}, dq_{}, u_{};
    size_t blockLength_ = 0;
};

} // namespace kax
