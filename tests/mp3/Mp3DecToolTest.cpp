// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mp3dec tool: whole files to raw little-endian PCM at the chosen ratio and channel count.

#include "tests/mp3/Mp3TestMedia.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// The tests run the built tool as a separate program and judge it by its result, its output file
// and its printed text. Both constants are set before main, with or without the streams installed,
// so the tests check for the data before they use Stream.
const std::string Tool = std::string(KAX_BIN_DIR) + "/mp3dec";
const std::string Stream = mp3DataPath("iso11172-4/l3-hecommon.bit");

std::string readText(const std::string& path) {
    const std::vector<uint8_t> bytes = readWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(Mp3DecTool, WritesEveryCallsSamples) {
    if (!haveMp3Data("iso11172-4")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    TempDir dir;
    const std::vector<uint8_t> file = readWholeFile(Stream);
    // shift is the ratio's power of two and has to match the options beside it: --ratio 4 is shift
    // 2, and 44100 >> 2 gives the 11025 Hz looked for in the printed text.
    const struct {
        std::vector<std::string> options;
        bool stereo;
        int shift;
        const char* rate;
    } cases[] = {{{}, true, 0, "44100 Hz"},
                 {{"--mono"}, false, 0, "44100 Hz"},
                 {{"--ratio", "2"}, true, 1, "22050 Hz"},
                 {{"--mono", "--ratio", "4"}, false, 2, "11025 Hz"}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {Tool};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The cases share out.raw, so a run has to replace what the one before it left there.
        args.insert(args.end(), {Stream, dir.path() + "/out.raw"});
        ASSERT_EQ(runProgram(args, dir.path() + "/stdout.txt"), 0);
        const OwnDecode own = decodeWithMp3Stream(file, c.stereo, c.shift);
        std::vector<uint8_t> expected;
        for (int16_t sample : own.samples) {
            // The low byte goes first whatever the host's byte order: -2 is 0xfffe and gives fe,
            // ff.
            expected.push_back(static_cast<uint8_t>(sample & 0xff));
            expected.push_back(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xff));
        }
        EXPECT_EQ(readWholeFile(dir.path() + "/out.raw"), expected);
        const std::string said = readText(dir.path() + "/stdout.txt");
        EXPECT_NE(said.find(std::to_string(own.frameBytes.size()) + " frames"), std::string::npos) << said;
        EXPECT_NE(said.find(c.rate), std::string::npos) << said;
    }
}

TEST(Mp3DecTool, FailsOnUnreadableInputAndBadArguments) {
    if (!haveMp3Data("iso11172-4")) GTEST_SKIP() << Mp3ConformanceDataMissing;
    TempDir dir;
    const std::string out = dir.path() + "/out.raw";
    const std::string log = dir.path() + "/stdout.txt";
    EXPECT_EQ(runProgram({Tool, dir.path() + "/missing.mp3", out}, log), 1);
    // The input is readable here, so the failure comes from the missing output folder.
    EXPECT_EQ(runProgram({Tool, Stream, dir.path() + "/no/such/folder/out.raw"}, log), 1);
    // Status 2 is for a refused command line: a ratio of 3, then a lacking output path.
    EXPECT_EQ(runProgram({Tool, "--ratio", "3", Stream, out}, log), 2);
    EXPECT_EQ(runProgram({Tool, Stream}, log), 2);
}

} // namespace
} // namespace kax
