// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding allocates nothing: every global allocation of this program is counted.

#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"
#include "tests/mp3/Mp3TestMedia.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is its match; GCC cannot see
// that where a sanitizer replaces the allocation functions too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace kax {
namespace {

TEST(Mp3Allocation, DecodingAllocatesNothing) {
    if (!haveMp3Data("iso11172-4")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    const std::string path = mp3DataPath("iso11172-4/l3-he_mode.bit");
    const std::vector<uint8_t> file = readWholeFile(path);
    ASSERT_FALSE(file.empty());
    initDecoderTables();
    MemorySource source(file.data(), static_cast<uint32_t>(file.size()));
    auto stream = std::make_unique<Mp3Stream>();
    int16_t pcm[Mp3StreamMaxFrameBytes / 2];
    const long counted = allocations.load();
    auto probe = std::make_unique<long>(counted);
    ASSERT_GT(allocations.load(), counted) << "allocations are not counted";
    for (bool stereo : {true, false}) {
        const long before = allocations.load();
        stream->open(source, stereo, 44100 / (stereo ? 1 : 2));
        int frames = 0;
        for (; !stream->ended(); ++frames) stream->decodeFrame(pcm);
        stream->rewind();
        stream->decodeFrame(pcm);
        EXPECT_EQ(allocations.load(), before);
        EXPECT_GT(frames, 100);
    }
}

} // namespace
} // namespace kax
