// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/Idea.h"

#include "pgp/Wipe.h"
#include "storage/Bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kax {

namespace {

constexpr int IdeaRounds = 8;

// Multiplication modulo 2^16 + 1, where the sub-block 0 stands for 2^16.
uint16_t multiply(uint16_t a, uint16_t b) {
    uint32_t x = a ? a : 0x10000u;
    uint32_t y = b ? b : 0x10000u;
    uint64_t product = uint64_t(x) * y % 0x10001u;
    return uint16_t(product); // 2^16 maps back to 0
}

} // namespace

IdeaCipher::IdeaCipher(const IdeaKey& key) {
    // The subkeys are the key's 16-bit words, then the same after each left rotation of the
    // 128-bit key by 25 bits.
    uint64_t high = 0, low = 0;
    for (int i = 0; i < 8; ++i) high = high << 8 | key[i];
    for (int i = 8; i < 16; ++i) low = low << 8 | key[i];
    for (int k = 0; k < 52; k += 8) {
        for (int i = 0; i < 8 && k + i < 52; ++i) {
            uint64_t word = i < 4 ? high >> (48 - 16 * i) : low >> (48 - 16 * (i - 4));
            subkeys_[k + i] = uint16_t(word);
        }
        uint64_t newHigh = high << 25 | low >> 39;
        uint64_t newLow = low << 25 | high >> 39;
        high = newHigh;
        low = newLow;
    }
    wipe(&high, sizeof high);
    wipe(&low, sizeof low);
}

void IdeaCipher::clear() {
    wipe(subkeys_, sizeof subkeys_);
}

IdeaBlock IdeaCipher::encrypt(const IdeaBlock& block) const {
    uint16_t x1 = readBe16(&block[0]), x2 = readBe16(&block[2]);
    uint16_t x3 = readBe16(&block[4]), x4 = readBe16(&block[6]);
    const uint16_t* z = subkeys_;
    for (int round = 0; round < IdeaRounds; ++round, z += 6) {
        x1 = multiply(x1, z[0]);
        x2 = uint16_t(x2 + z[1]);
        x3 = uint16_t(x3 + z[2]);
        x4 = multiply(x4, z[3]);
        uint16_t u = multiply(x1 ^ x3, z[4]);
        uint16_t v = multiply(uint16_t((x2 ^ x4) + u), z[5]);
        uint16_t w = uint16_t(u + v);
        x1 ^= v;
        x3 ^= v;
        x2 ^= w;
        x4 ^= w;
        std::swap(x2, x3);
    }
    // The output transformation undoes the last round's swap of the middle sub-blocks.
    IdeaBlock out;
    writeBe16(&out[0], multiply(x1, z[0]));
    writeBe16(&out[2], uint16_t(x3 + z[1]));
    writeBe16(&out[4], uint16_t(x2 + z[2]));
    writeBe16(&out[6], multiply(x4, z[3]));
    return out;
}

IdeaCfb::IdeaCfb(const IdeaKey& key, const IdeaBlock& initialRegister)
    : cipher_(key), register_(initialRegister) {}

IdeaCfb::~IdeaCfb() {
    clear();
}

void IdeaCfb::clear() {
    cipher_.clear();
    wipe(register_.data(), register_.size());
}

void IdeaCfb::run(std::span<uint8_t> piece, bool decrypting) {
    while (!piece.empty()) {
        size_t count = std::min<size_t>(piece.size(), 8);
        IdeaBlock stream = cipher_.encrypt(register_);
        // The register takes the ciphertext: what comes in when decrypting, what goes out otherwise.
        std::memmove(register_.data(), register_.data() + count, 8 - count);
        if (decrypting) std::memcpy(register_.data() + 8 - count, piece.data(), count);
        for (size_t i = 0; i < count; ++i) piece[i] ^= stream[i];
        if (!decrypting) std::memcpy(register_.data() + 8 - count, piece.data(), count);
        piece = piece.subspan(count);
        wipe(stream.data(), stream.size());
    }
}

} // namespace kax
