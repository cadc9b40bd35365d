// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message writer's source of session keys, padding and prefix bytes: a 256-byte pool mixed
// with seed bytes, from which blocks are drawn as MD5 over a counter, the time and the pool.

#include "pgp/Md5.h"
#include "pgp/MemoryStream.h"

#include <cstdint>

namespace kax {

// Seconds since 1970-01-01 UTC, as an unsigned 32-bit value; replaceable so tests pin the output.
using SecondsClock = uint32_t (*)();
uint32_t systemSeconds();

class RandomPool {
public:
    explicit RandomPool(SecondsClock clock = systemSeconds) : clock_(clock) {}
    ~RandomPool();
    RandomPool(const RandomPool&) = delete;
    RandomPool& operator=(const RandomPool&) = delete;

    // XORs every byte of the stream into the pool, wrapping at its end, and consumes the stream;
    // restarts the counter at the current time.
    void seedRandom(MemoryStream& seed);
    void seedRandom(MemoryStream::Reader seed);
    uint8_t randomByte();

private:
    void mix(MemoryStream::Reader& seed);

    SecondsClock clock_;
    uint8_t pool_[256] = {};
    uint32_t counter_ = 0;
    Md5Digest output_ = {};
    uint32_t index_ = 100; // above 15: the next byte makes a new block
};

// The pool of the process.
RandomPool& processRandomPool();

} // namespace kax
