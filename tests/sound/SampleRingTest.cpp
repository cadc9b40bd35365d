// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ring between the output thread and the device: whole blocks in, any number of bytes out, in
// order across the wrap; the writer waits for room and wakes for a read or a stop.

#include "sound/SampleRing.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace kax {
namespace {

void writeBlock(SampleRing& ring, uint8_t first) {
    const std::span<uint8_t> block = ring.freeBlock();
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(first + i);
    ring.commit();
}

TEST(SampleRing, ReadsWhatWasWrittenInOrderAcrossTheWrap) {
    SampleRing ring;
    ring.reset(6, 3);
    std::vector<uint8_t> out(20, 0xEE);
    EXPECT_EQ(ring.read(out), 0u) << "nothing written";
    uint64_t readBytes = 0;
    uint8_t expected = 0;
    for (uint32_t ask : {4u, 5u, 7u, 1u, 11u, 20u, 2u, 18u}) { // any size, wrapping again and again
        while (ring.written() + 6 <= readBytes + 18) writeBlock(ring, uint8_t(ring.written()));
        const uint32_t n = ring.read({out.data(), ask});
        EXPECT_EQ(n, std::min<uint64_t>(ask, ring.written() - readBytes)) << "ask " << ask;
        readBytes += n;
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(out[i], expected++) << "ask " << ask;
    }
}

TEST(SampleRing, WriterWaitsForRoomUntilAReadOrAStop) {
    SampleRing ring;
    ring.reset(4, 2);
    std::atomic<bool> stop{false};
    ASSERT_TRUE(ring.waitForRoom(stop));
    writeBlock(ring, 0);
    ASSERT_TRUE(ring.waitForRoom(stop));
    writeBlock(ring, 4);

    std::atomic<int> rooms{0};
    std::thread writer([&] {
        while (ring.waitForRoom(stop)) {
            writeBlock(ring, 0);
            rooms.fetch_add(1);
        }
    });
    // One block of room, freed by two reads (only the second frees it): the writer fills it and
    // waits again.
    std::vector<uint8_t> out(4);
    EXPECT_EQ(ring.read({out.data(), 3}), 3u);
    EXPECT_EQ(ring.read({out.data(), 1}), 1u);
    while (ring.written() < 12) std::this_thread::yield();
    stop.store(true);
    ring.wake();
    writer.join();
    EXPECT_EQ(rooms.load(), 1);
    EXPECT_EQ(ring.written(), 12u);
}

} // namespace
} // namespace kax
