// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Streams on different threads share nothing but the constant tables: decoding two files at once
// gives each the samples it has alone.

#include "tests/mp3/Mp3TestMedia.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace kax {
namespace {

TEST(Mp3Threads, TwoStreamsDecodeAtOnceAsAlone) {
    if (!haveMp3Data("iso11172-4")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    // Different channel modes and block types, so that the two decodes differ at every stage.
    const std::vector<uint8_t> files[2] = {readWholeFile(mp3DataPath("iso11172-4/l3-hecommon.bit")),
                                           readWholeFile(mp3DataPath("iso11172-4/l3-si_block.bit"))};
    OwnDecode alone[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(files[i].empty());
        alone[i] = decodeWithMp3Stream(files[i], true);
    }
    OwnDecode together[2];
    std::thread second([&] { together[1] = decodeWithMp3Stream(files[1], true); });
    together[0] = decodeWithMp3Stream(files[0], true);
    second.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(together[i].frameBytes, alone[i].frameBytes) << i;
        EXPECT_TRUE(together[i].samples == alone[i].samples) << i;
    }
}

} // namespace
} // namespace kax
