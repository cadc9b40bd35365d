// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The compliance streams against their reference PCM. The references are made at the scale 32768,
// the decoder's window at 32767, so up to 2 steps of difference are expected.

#include "tests/mp3/Mp3Frames.h"
#include "tests/mp3/Mp3TestMedia.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

struct ReferenceCase {
    const char* path; // below the test data folder, without extension
    bool stereo;
    uint32_t skip; // bytes before the first frame header
};

const ReferenceCase ReferenceCases[] = {
    {"iso11172-4/l3-compl", false, 0},       {"iso11172-4/l3-he_32khz", false, 0},
    {"iso11172-4/l3-he_44khz", false, 0},    {"iso11172-4/l3-he_48khz", false, 0},
    {"iso11172-4/l3-he_mode", true, 0},      {"iso11172-4/l3-hecommon", true, 0},
    {"iso11172-4/l3-si", false, 0},          {"iso11172-4/l3-si_block", false, 0},
    {"iso11172-4/l3-si_huff", false, 0},     {"iso11172-4/l3-sin1k0db", true, 215},
    {"mpeg2/M2L3_bitrate_16_all", false, 0}, {"mpeg2/M2L3_bitrate_22_all", false, 0},
    {"mpeg2/M2L3_bitrate_24_all", false, 0}, {"mpeg2/M2L3_compl24", false, 0},
    {"mpeg2/M2L3_noise", true, 0},
};

std::vector<int16_t> readPcm(const std::string& path) {
    const std::vector<uint8_t> bytes = readWholeFile(path);
    std::vector<int16_t> pcm(bytes.size() / 2);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return pcm;
}

// A reference whose single-channel frames hold one channel, laid out as two equal channels: the
// layout of a stereo output.
std::vector<int16_t> expandMonoFrames(const std::vector<uint8_t>& stream,
                                      const std::vector<int16_t>& reference) {
    std::vector<int16_t> out;
    size_t in = 0;
    for (const Mp3Frame& frame : mp3Frames(stream)) {
        const bool mono = ((frame.header >> 6) & 3) == 3;
        for (int i = 0; i < mp3FrameSamples(frame.header) && in < reference.size(); ++i) {
            if (mono) {
                out.push_back(reference[in]);
                out.push_back(reference[in++]);
            } else {
                out.push_back(reference[in++]);
                if (in < reference.size()) out.push_back(reference[in++]);
            }
        }
    }
    return out;
}

class Mp3ReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(Mp3ReferenceTest, WithinTwoStepsOfTheReference) {
    const ReferenceCase& c = GetParam();
    if (!haveMp3Data(std::string(c.path, std::strchr(c.path, '/'))))
        GTEST_SKIP() << Mp3ConformanceDataMissing;
    std::vector<uint8_t> stream = readWholeFile(mp3DataPath(std::string(c.path) + ".bit"));
    ASSERT_GT(stream.size(), c.skip);
    stream.erase(stream.begin(), stream.begin() + c.skip);
    std::vector<int16_t> reference = readPcm(mp3DataPath(std::string(c.path) + ".pcm"));
    if (std::strstr(c.path, "he_mode") != nullptr) reference = expandMonoFrames(stream, reference);

    const OwnDecode own = decodeWithMp3Stream(stream, c.stereo);
    // The references lack the stream's last frame; they are compared over the samples both have.
    ASSERT_GE(own.samples.size(), reference.size());
    ASSERT_LE(own.samples.size() - reference.size(), 2304u);
    const PcmDifference d = comparePcm(own.samples, reference);
    EXPECT_LE(d.maxAbs, 2);
    EXPECT_LE(d.rms, 0.85);
}

INSTANTIATE_TEST_SUITE_P(Streams, Mp3ReferenceTest, ::testing::ValuesIn(ReferenceCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             std::string name = std::strchr(info.param.path, '/') + 1;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Streams with a disputed reference (MPEG-2 intensity stereo) decode to their end.
TEST(Mp3ReferenceStreams, DisputedStreamsDecodeThrough) {
    if (!haveMp3Data("mpeg2")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    for (const char* name : {"mpeg2/l3-test45", "mpeg2/l3-test46"}) {
        const std::vector<uint8_t> stream = readWholeFile(mp3DataPath(std::string(name) + ".bit"));
        const OwnDecode own = decodeWithMp3Stream(stream, true);
        const size_t reference = readWholeFile(mp3DataPath(std::string(name) + ".pcm")).size() / 2;
        EXPECT_GE(own.samples.size() + 2304, reference) << name;
    }
}

// Free format is not supported: the stream ends at once, without samples.
TEST(Mp3ReferenceStreams, FreeFormatEndsCleanly) {
    if (!haveMp3Data("iso11172-4")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    const OwnDecode own = decodeWithMp3Stream(readWholeFile(mp3DataPath("iso11172-4/l3-he_free.bit")), true);
    EXPECT_TRUE(own.frameBytes.empty()) << "the stream ends before its first frame";
}

} // namespace
} // namespace kax
