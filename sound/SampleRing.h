// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mixed output on its way to the device: the output thread writes whole blocks, the device's
// thread reads as many bytes as it asks for. One writer and one reader, and no lock: each side moves
// only its own count, so the reader never waits, and the writer waits only for room.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace kax {

class SampleRing {
public:
    // Room for blocks blocks of blockBytes bytes, all free; none for blocks 0. No thread may use
    // the ring meanwhile.
    void reset(uint32_t blockBytes, uint32_t blocks);

    // Writer: waits until a whole block is free, or until stop is set and wake called; false then.
    bool waitForRoom(const std::atomic<bool>& stop);
    // Writer: whether a whole block is free now, without waiting.
    bool hasRoom() const;
    // Writer: the free block at the write position, and handing it to the reader once written.
    std::span<uint8_t> freeBlock();
    void commit();
    // Wakes a writer waiting for room (after its stop flag has been set).
    void wake();

    // Reader: copies the oldest unread bytes to the start of out, at most out.size(); returns how many.
    uint32_t read(std::span<uint8_t> out);

    // Bytes written since reset.
    uint64_t written() const { return written_.load(std::memory_order_acquire); }

private:
    std::unique_ptr<uint8_t[]> storage_;
    uint32_t blockBytes_ = 0;
    uint32_t capacity_ = 0;
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
    // Moved on by a read that frees a block and by wake: what a waiting writer waits to change.
    std::atomic<uint32_t> wakeups_{0};
};

} // namespace kax
