// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A counting semaphore with a maximum count, for the free output buffers: a release that would
// pass the maximum is refused instead of counting a buffer that does not exist.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kax {

class Semaphore {
public:
    // Sets the count and the maximum; call only while no thread waits.
    void reset(uint32_t count, uint32_t maximum) {
        std::lock_guard<std::mutex> hold(lock_);
        count_ = count;
        maximum_ = maximum;
    }
    // Waits until the count is above 0 and takes one.
    void wait() {
        std::unique_lock<std::mutex> hold(lock_);
        ready_.wait(hold, [this] { return count_ > 0; });
        --count_;
    }
    // Adds one; false (and no change) when the count is at its maximum.
    bool release() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (count_ >= maximum_) return false;
            ++count_;
        }
        ready_.notify_one();
        return true;
    }

private:
    std::mutex lock_;
    std::condition_variable ready_;
    uint32_t count_ = 0;
    uint32_t maximum_ = 0;
};

} // namespace kax
