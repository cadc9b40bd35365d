// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lame-made files of every sample rate, mode and CRC setting, decoded by Mp3Stream and by libmpg123
// (to float, at the decoder's own scale 32767): the two agree to within one step.

#include "tests/mp3/Mp3TestMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

struct OracleCase {
    const char* name;
    uint32_t rate;
    int channels;
    std::vector<std::string> lameOptions;
};

const OracleCase OracleCases[] = {
    {"mpeg1_44100_joint", 44100, 2, {"-b", "128", "-m", "j"}},
    {"mpeg1_44100_joint_vbr", 44100, 2, {"-V", "2", "-m", "j"}},
    {"mpeg1_48000_stereo_crc", 48000, 2, {"-b", "160", "-m", "s", "-p"}},
    {"mpeg1_32000_mono", 32000, 1, {"-b", "64", "-m", "m"}},
    {"mpeg2_22050_joint", 22050, 2, {"-b", "64", "-m", "j"}},
    {"mpeg2_24000_mono_crc", 24000, 1, {"-b", "48", "-m", "m", "-p"}},
    {"mpeg2_16000_joint", 16000, 2, {"-b", "32", "-m", "j"}},
    {"mpeg25_8000_mono", 8000, 1, {"-b", "16", "-m", "m"}},
    {"mpeg25_11025_joint", 11025, 2, {"-b", "32", "-m", "j"}},
    {"mpeg25_12000_stereo_crc", 12000, 2, {"-b", "24", "-m", "s", "-p"}},
};

class Mp3OracleTest : public ::testing::TestWithParam<OracleCase> {};

// Every second sample of an interleaved stereo sequence, from the right channel.
std::vector<int16_t> rightChannel(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> right;
    for (size_t i = 1; i < stereo.size(); i += 2) right.push_back(stereo[i]);
    return right;
}

TEST_P(Mp3OracleTest, MatchesLibmpg123) {
    if (!haveMpg123()) GTEST_SKIP() << "libmpg123 is not installed";
    const OracleCase& c = GetParam();
    TempDir dir;
    const std::string wav = dir.path() + "/in.wav";
    const std::string mp3 = dir.path() + "/in.mp3";
    ASSERT_TRUE(writeTestSignalWav(wav, c.rate, c.channels, 3.0));
    std::vector<std::string> options = c.lameOptions;
    options.insert(options.end(), {"-t", "--resample", std::to_string(c.rate / 1000.0)});
    ASSERT_TRUE(encodeWithLame(wav, mp3, options)) << "lame failed";
    const std::vector<uint8_t> file = readWholeFile(mp3);
    // The MPEG-1 files hold several times the reservoir ring's size, so reading wraps around it.
    if (c.rate >= 32000) {
        ASSERT_GT(file.size(), 2 * 8192u);
    }

    ReferenceDecode reference;
    ASSERT_TRUE(decodeWithMpg123(mp3, reference));
    ASSERT_EQ(reference.rate, static_cast<long>(c.rate));
    ASSERT_EQ(reference.channels, c.channels);

    const OwnDecode own = decodeWithMp3Stream(file, c.channels == 2);
    ASSERT_EQ(own.samples.size(), reference.samples.size());
    PcmDifference d = comparePcm(own.samples, reference.samples);
    EXPECT_LE(d.maxAbs, 1);
    EXPECT_LE(d.rms, 0.1);

    if (c.channels == 2) {
        const OwnDecode mono = decodeWithMp3Stream(file, false);
        PcmDifference m = comparePcm(mono.samples, rightChannel(reference.samples));
        EXPECT_EQ(m.compared, reference.samples.size() / 2);
        EXPECT_LE(m.maxAbs, 1);
        EXPECT_LE(m.rms, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Lame, Mp3OracleTest, ::testing::ValuesIn(OracleCases),
                         [](const ::testing::TestParamInfo<OracleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kax
