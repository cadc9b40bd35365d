// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace kax {

void SampleRing::reset(uint32_t blockBytes, uint32_t blocks) {
    blockBytes_ = blockBytes;
    capacity_ = blockBytes * blocks;
    storage_ = capacity_ > 0 ? std::make_unique<uint8_t[]>(capacity_) : nullptr;
    written_.store(0);
    read_.store(0);
}

bool SampleRing::waitForRoom(const std::atomic<bool>& stop) {
    for (;;) {
        // Taken before the test, so that a read or a wake after it ends the wait at once.
        const uint32_t seen = wakeups_.load(std::memory_order_acquire);
        if (stop.load() || capacity_ == 0) return false;
        if (hasRoom()) return true;
        wakeups_.wait(seen, std::memory_order_acquire);
    }
}

bool SampleRing::hasRoom() const {
    return capacity_ != 0 && written_.load(std::memory_order_relaxed) + blockBytes_ <=
                                 read_.load(std::memory_order_acquire) + capacity_;
}

std::span<uint8_t> SampleRing::freeBlock() {
    // Blocks divide the capacity, so a block never wraps.
    return {storage_.get() + written_.load(std::memory_order_relaxed) % capacity_, blockBytes_};
}

void SampleRing::commit() {
    written_.store(written_.load(std::memory_order_relaxed) + blockBytes_, std::memory_order_release);
}

void SampleRing::wake() {
    wakeups_.fetch_add(1, std::memory_order_release);
    wakeups_.notify_all();
}

uint32_t SampleRing::read(std::span<uint8_t> out) {
    const uint64_t from = read_.load(std::memory_order_relaxed);
    const uint64_t available = written_.load(std::memory_order_acquire) - from;
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(out.size(), available));
    if (n == 0) return 0;
    const auto at = static_cast<uint32_t>(from % capacity_);
    const uint32_t first = std::min(n, capacity_ - at);
    std::memcpy(out.data(), storage_.get() + at, first);
    std::memcpy(out.data() + first, storage_.get(), n - first);
    read_.store(from + n, std::memory_order_release);
    // The writer waits for a whole block, which only a read past a block's end frees: a device that
    // pulls a few milliseconds at a time wakes it once a block, not at every pull.
    if ((from + n) / blockBytes_ != from / blockBytes_) wake();
    return n;
}

} // namespace kax
