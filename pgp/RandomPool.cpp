// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/RandomPool.h"

#include "pgp/Wipe.h"
#include "storage/Bytes.h"

#include <ctime>

namespace kax {

// Seed bytes are XORed into a pool, and callers draw single bytes from MD5 blocks computed over
// it. Mixing takes the counter from the clock and marks the current block as spent, so new seed
// reaches the very next byte. Drawing leaves the pool unchanged.
uint32_t systemSeconds() {
    return uint32_t(std::time(nullptr));
}

RandomPool::~RandomPool() {
    wipe(pool_, sizeof pool_);
    wipe(output_.data(), output_.size());
}

void RandomPool::mix(MemoryStream::Reader& seed) {
    // Every seeding starts again at pool byte 0.
    size_t i = 0;
    for (int byte = seed.readByte(); byte >= 0; byte = seed.readByte()) {
        pool_[i] ^= uint8_t(byte);
        i = (i + 1) % sizeof pool_;
    }
    counter_ = clock_();
    index_ = 100;
}

void RandomPool::seedRandom(MemoryStream& seed) {
    MemoryStream::Reader reader = seed.reader();
    mix(reader);
    seed.release();
}

void RandomPool::seedRandom(MemoryStream::Reader seed) {
    mix(seed);
}

uint8_t RandomPool::randomByte() {
    // An MD5 digest has 16 bytes, so indexes 0 to 15 are served before the next block.
    if (index_ > 15) {
        uint8_t header[8];
        writeLe32(header, counter_);
        writeLe32(header + 4, clock_());
        Md5 md5;
        md5.update(header, sizeof header);
        md5.update(pool_, sizeof pool_);
        output_ = md5.finish();
        index_ = 0;
        // Blocks made within the same second still hash different headers.
        ++counter_;
    }
    return output_[index_++];
}

RandomPool& processRandomPool() {
    static RandomPool pool;
    return pool;
}

} // namespace kax
