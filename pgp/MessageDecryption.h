// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a PGP 2.x message with a secret key: the session key packet, the RSA step (done by the
// key's holder), the session key block with its checksum, the IDEA-encrypted data with its check
// bytes, a compressed data packet where one is allowed, and the literal data inside. Every way a
// message can be wrong ends in a reason, never in a read past its end or an unbounded allocation.

#include "platform/system/Result.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kax {

// c^d mod n of the session key packet's number as a big-endian block of the modulus's length;
// nothing when the number does not decrypt.
using SessionKeyDecryptor = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>;

struct MessageDecryptionLimits {
    bool compressedAllowed = false;   // a compressed data packet around the literal data
    size_t maxLiteralBytes = 1 << 20; // the largest literal data, after decompression
};

struct DecryptedLiteral {
    std::vector<uint8_t> body; // the literal data
    std::string fileName;      // the literal packet's file name
};

// Decrypts a binary message (the armour already taken off) made for the key keyId names; fails
// with the reason in English.
Result<DecryptedLiteral> decryptMessage(std::span<const uint8_t> message, std::span<const uint8_t> keyId,
                                        const SessionKeyDecryptor& decrypt,
                                        const MessageDecryptionLimits& limits);

} // namespace kax
