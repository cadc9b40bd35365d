// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/Md5.h"

#include "pgp/Wipe.h"
#include "storage/Bytes.h"

#include <algorithm>
#include <cstring>

namespace kax {

namespace {

// Per-step shift amounts and the additive constants floor(abs(sin(i + 1)) * 2^32) of RFC 1321.
constexpr uint8_t Md5Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t Md5Constants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined; the amounts in
// Md5Shifts run from 4 to 23.
constexpr uint32_t rotateLeft(uint32_t x, int n) {
    return x << n | x >> (32 - n);
}

} // namespace

Md5::~Md5() {
    wipe(this, sizeof *this);
}

void Md5::reset() {
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    length_ = 0;
    std::memset(buffer_, 0, sizeof buffer_);
}

void Md5::transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = readLe32(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        switch (i / 16) {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            // The odd multipliers 5, 3 and 7 share no factor with 16, so each round still uses
            // every message word once, in another order: here i = 16, 17, 18 pick words 1, 6, 11.
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        uint32_t next = b + rotateLeft(a + f + Md5Constants[i] + m[g], Md5Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The working values are added to the old state instead of replacing it, so each block's
    // result depends on all the blocks before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    wipe(m, sizeof m);
}

void Md5::update(std::span<const uint8_t> bytes) {
    // Must be taken before length_ grows: it is the number of bytes still waiting in buffer_ from
    // earlier calls.
    size_t used = length_ % 64;
    length_ += bytes.size();
    // Tops up a partly filled buffer first. With 60 bytes waiting and 10 arriving, 4 complete the
    // block and the other 6 start the next one below.
    if (used > 0) {
        size_t count = std::min(bytes.size(), 64 - used);
        std::memcpy(buffer_ + used, bytes.data(), count);
        bytes = bytes.subspan(count);
        if (used + count < 64) return;
        transform(buffer_);
    }
    for (; bytes.size() >= 64; bytes = bytes.subspan(64)) transform(bytes.data());
    if (!bytes.empty()) std::memcpy(buffer_, bytes.data(), bytes.size());
}

Md5Digest Md5::finish() {
    // The length field counts the message alone, so it is fixed before the padding passes through
    // update, which raises length_ too.
    uint64_t bits = length_ * 8;
    uint8_t padding[72] = {0x80};
    size_t used = length_ % 64;
    // Pads to 56 bytes modulo 64, leaving room for the 8-byte length, and always by at least the
    // 0x80 byte: 55 used bytes take 1, while 56 take 64 and spill into another block.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    uint8_t lengthField[8];
    for (int i = 0; i < 8; ++i) lengthField[i] = uint8_t(bits >> (8 * i));
    update(padding, padLength);
    update(lengthField, 8);
    Md5Digest digest;
    for (int i = 0; i < 4; ++i) writeLe32(digest.data() + 4 * i, state_[i]);
    reset();
    return digest;
}

Md5Digest Md5::of(std::span<const uint8_t> bytes) {
    Md5 md5;
    md5.update(bytes);
    return md5.finish();
}

} // namespace kax
