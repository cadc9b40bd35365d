// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The IDEA block cipher (128-bit key, 64-bit block, big-endian 16-bit sub-blocks), encryption only,
// and its 64-bit cipher feedback mode as PGP 2.x uses it (which needs only the encryption, both ways).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kax {

using IdeaKey = std::array<uint8_t, 16>;
using IdeaBlock = std::array<uint8_t, 8>;

// The expanded encryption key schedule; cleared when it goes out of scope.
class IdeaCipher {
public:
    explicit IdeaCipher(const IdeaKey& key);
    ~IdeaCipher() { clear(); }
    IdeaCipher(const IdeaCipher&) = delete;
    IdeaCipher& operator=(const IdeaCipher&) = delete;

    IdeaBlock encrypt(const IdeaBlock& block) const;
    void clear();

private:
    uint16_t subkeys_[52];
};

// Cipher feedback over the whole block. Each call to encrypt is one piece: it starts on a block
// boundary, so a piece that ended in a short block leaves the register holding the last eight
// ciphertext bytes, which is the resynchronisation PGP applies after the ten-byte prefix and
// between the protected numbers of a secret key.
class IdeaCfb {
public:
    explicit IdeaCfb(const IdeaKey& key, const IdeaBlock& initialRegister = {});
    ~IdeaCfb();
    IdeaCfb(const IdeaCfb&) = delete;
    IdeaCfb& operator=(const IdeaCfb&) = delete;

    // Encrypt and decrypt one piece in place.
    void encrypt(std::span<uint8_t> piece) { run(piece, false); }
    void decrypt(std::span<uint8_t> piece) { run(piece, true); }
    void clear();

private:
    void run(std::span<uint8_t> piece, bool decrypting);

    IdeaCipher cipher_;
    IdeaBlock register_;
};

} // namespace kax
