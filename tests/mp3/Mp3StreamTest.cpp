// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mp3Stream's frame layer and output layouts: CRC, one-frame files, tags, rewind, rate ratios,
// channel mapping, damaged input and main data that reaches back before the first frame.

#include "sound/mp3/Mp3Stream.h"

#include "sound/mp3/Mp3Synthesis.h"
#include "storage/DataSource.h"
#include "tests/mp3/Mp3Frames.h"
#include "tests/mp3/Mp3TestMedia.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kax {
namespace {

using Bytes = std::vector<uint8_t>;

// The caller must make sure that four bytes follow at, since nothing here checks the size.
uint32_t headerAt(const Bytes& file, size_t at) {
    return mp3HeaderAt(file.data() + at);
}

// The offsets of the frames of a file.
std::vector<size_t> frameOffsets(const Bytes& file) {
    // The walk stops at the first bytes that are no supported header, so tags or damage after the
    // last frame add no offset.
    std::vector<size_t> offsets;
    for (const Mp3Frame& frame : mp3Frames(file)) offsets.push_back(frame.offset);
    return offsets;
}

// Samples alternate left and right, so channel 0 starts at index 0 and channel 1 at index 1, both
// in steps of two: of L0 R0 L1 R1, channel 1 gives R0 R1.
std::vector<int16_t> channelOf(const std::vector<int16_t>& stereo, int channel) {
    std::vector<int16_t> out;
    for (size_t i = channel; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

struct Media {
    Bytes stereo;         // 44100 Hz joint stereo, 128 kbit/s
    Bytes mono;           // 44100 Hz mono, 64 kbit/s
    Bytes protectedNoRes; // 44100 Hz mono, CRC on, no bit reservoir
    Bytes silence;        // 44100 Hz stereo, digital silence
};

// Encodes the test files once for a whole suite instead of once per test. The parameterized
// fixtures derived from this class are suites of their own, so each of them runs the set-up again
// and gets a new Media, which its tear-down deletes. Tests only read the files and change copies.
class Mp3StreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        media = new Media;
        TempDir dir;
        // The ASSERT macros leave a function without a value, so the lambda returns nothing and
        // delivers the file through out. The files on disk are overwritten by the next call, which
        // is fine because their bytes are already in memory.
        auto make = [&](uint32_t channels, double seconds, std::vector<std::string> options, Bytes& out) {
            const std::string wav = dir.path() + "/in.wav";
            const std::string mp3 = dir.path() + "/out.mp3";
            ASSERT_TRUE(writeTestSignalWav(wav, 44100, static_cast<int>(channels), seconds));
            // This option keeps lame from writing its info frame, which would otherwise stand
            // first and be counted and decoded as one more frame.
            options.push_back("-t");
            ASSERT_TRUE(encodeWithLame(wav, mp3, options));
            out = readWholeFile(mp3);
        };
        make(2, 2.0, {"-b", "128", "-m", "j"}, media->stereo);
        make(1, 2.0, {"-b", "64", "-m", "m"}, media->mono);
        make(1, 1.0, {"-b", "64", "-m", "m", "-p", "--nores"}, media->protectedNoRes);
        const std::string wav = dir.path() + "/silence.wav";
        ASSERT_TRUE(writeTestSignalWav(wav, 44100, 2, 0.0));
        // A header-only WAV is turned into a second of zeros by hand.
        Bytes header = readWholeFile(wav);
        // One second is 44100 samples of two channels with two bytes each, 176400 bytes of zeros
        // after the header.
        header.resize(header.size() + 44100 * 4, 0);
        const uint32_t data = 44100 * 4;
        // The data size sits at byte 40, least significant byte first: 176400 is written as 10 b1
        // 02 00 in hexadecimal. Without it the header would still announce no samples.
        for (int i = 0; i < 4; ++i) header[40 + i] = static_cast<uint8_t>(data >> (8 * i));
        // The size at byte 4 counts everything after itself: 176400 + 36 = 176436, eight less than
        // the whole file.
        for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>((data + 36) >> (8 * i));
        FILE* f = std::fopen(wav.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), f);
        std::fclose(f);
        ASSERT_TRUE(encodeWithLame(wav, dir.path() + "/silence.mp3", {"-b", "128", "-t"}));
        media->silence = readWholeFile(dir.path() + "/silence.mp3");
    }
    static void TearDownTestSuite() { delete media; }
    static Media* media;
};

Media* Mp3StreamTest::media = nullptr;

TEST_F(Mp3StreamTest, ProtectedFrameDecodesLikeTheUnprotectedOne) {
    // Without the reservoir every frame holds its own main data, so dropping the CRC and padding the
    // frame's end gives the same frame unprotected.
    const Bytes& crc = media->protectedNoRes;
    Bytes plain;
    for (size_t at : frameOffsets(crc)) {
        const uint32_t h = headerAt(crc, at);
        // In an MPEG audio header this bit is inverted: 0 means that a CRC follows, and 1 means
        // that there is none.
        ASSERT_EQ(h & 0x10000u, 0u) << "lame wrote no CRC";
        const size_t length = mp3FrameLength(h);
        const uint32_t unprotected = h | 0x10000u;
        for (int i = 3; i >= 0; --i) plain.push_back(static_cast<uint8_t>(unprotected >> (8 * i)));
        // Copying starts 6 bytes into the frame, past the 4 header bytes written above and the 2
        // CRC bytes, so the side information directly follows the header.
        plain.insert(plain.end(), crc.begin() + at + 6, crc.begin() + at + length);
        // Two zeros make up for the removed CRC. The frame's length follows from its header, so
        // without them the next header would be expected two bytes too late.
        plain.insert(plain.end(), {0, 0});
    }
    const OwnDecode a = decodeWithMp3Stream(crc, false);
    const OwnDecode b = decodeWithMp3Stream(plain, false);
    EXPECT_EQ(a.frameBytes, b.frameBytes);
    EXPECT_EQ(a.samples, b.samples);
    // Guards against two equal but empty results: one second at 1152 samples a frame is about 38
    // frames.
    EXPECT_GT(a.frameBytes.size(), 30u);
}

TEST_F(Mp3StreamTest, OneFrameFileWritesItsSamplesAndEnds) {
    const Bytes& file = media->protectedNoRes;
    // The file without a reservoir is used because its first frame needs no data from a neighbour
    // and can stand alone.
    const Bytes one(file.begin(), file.begin() + mp3FrameLength(headerAt(file, 0)));
    const OwnDecode own = decodeWithMp3Stream(one, true);
    ASSERT_EQ(own.frameBytes.size(), 1u);
    // The mono frame goes to a stereo output: 1152 samples, two channels and two bytes each make
    // 4608 bytes.
    EXPECT_EQ(own.frameBytes[0], 1152u * 4);
}

TEST_F(Mp3StreamTest, TrailingBytesEndTheStreamAtTheLastFrame) {
    const OwnDecode plain = decodeWithMp3Stream(media->stereo, true);
    const size_t frames = frameOffsets(media->stereo).size();
    // Every frame of the file gives one entry, so the two counts can be compared below.
    ASSERT_EQ(plain.frameBytes.size(), frames);

    Bytes tagged = media->stereo;
    const char tag[] = "TAGtitle";
    // Only the 8 letters are copied, not the terminating zero. With the 120 spaces this makes 128
    // bytes, the size of an ID3v1 tag.
    tagged.insert(tagged.end(), tag, tag + 8);
    tagged.resize(tagged.size() + 120, ' ');
    Bytes cut = media->stereo;
    // A frame at 128 kbit/s and 44100 Hz takes 417 or 418 bytes. These 200 begin with a valid
    // header but lack the rest, so they must not add a frame or alter the samples before them.
    cut.insert(cut.end(), media->stereo.begin(), media->stereo.begin() + 200); // half a frame
    for (const Bytes* file : {&tagged, &cut}) {
        const OwnDecode own = decodeWithMp3Stream(*file, true);
        EXPECT_EQ(own.frameBytes.size(), frames);
        EXPECT_EQ(own.samples, plain.samples);
    }
}

TEST_F(Mp3StreamTest, RewindRepeatsTheStreamWithTheFilterStateCarriedOver) {
    // This test drives Mp3Stream directly, so it has to fill the decoder's tables before the first
    // frame is decoded.
    initDecoderTables();
    // The source works on the vector's bytes and the stream reads through the source, so both are
    // declared before the stream and outlive it.
    MemorySource source(media->stereo.data(), static_cast<uint32_t>(media->stereo.size()));
    auto stream = std::make_unique<Mp3Stream>();
    stream->open(source, true, 44100);
    std::vector<int16_t> passes[2];
    int16_t pcm[Mp3StreamMaxFrameBytes / 2];
    for (auto& pass : passes) {
        while (!stream->ended()) {
            const std::span<const int16_t> samples = stream->decodeFrame(pcm);
            pass.insert(pass.end(), samples.begin(), samples.end());
        }
        // Rewinding also clears the ended state; without that the loop of the second pass would
        // not run at all.
        stream->rewind();
    }
    ASSERT_EQ(passes[0].size(), passes[1].size());
    // The first granule is overlapped and filtered with the end of the first pass; from the second
    // one on the passes agree.
    const size_t granule = 576 * 2;
    // A granule is 576 samples for each of the two channels, so 1152 values are left out. The size
    // check above makes it valid to give only the start of the second range.
    EXPECT_TRUE(std::equal(passes[0].begin() + granule, passes[0].end(), passes[1].begin() + granule));
}

// The output rate is the file's rate shifted right by shift: 1 halves 44100 to 22050 and 2
// quarters it to 11025.
struct RatioCase {
    const char* name;
    bool stereoFile;
    bool stereoOut;
    int shift;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from Mp3StreamTest.
class Mp3RatioTest : public Mp3StreamTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(Mp3RatioTest, LowerRatesAreTheFullRateOutputAtPhaseZero) {
    const RatioCase& c = GetParam();
    const Bytes& file = c.stereoFile ? media->stereo : media->mono;
    const int channels = c.stereoOut ? 2 : 1;
    const OwnDecode full = decodeWithMp3Stream(file, c.stereoOut, 0);
    const OwnDecode low = decodeWithMp3Stream(file, c.stereoOut, c.shift);
    ASSERT_EQ(low.frameBytes.size(), full.frameBytes.size());
    // Each frame shrinks with the rate: at half rate in stereo, 576 samples times two channels
    // times two bytes are 2304 bytes.
    for (uint32_t bytes : low.frameBytes) EXPECT_EQ(bytes, (1152u >> c.shift) * channels * 2);
    std::vector<int16_t> decimated;
    // Here frame counts sample positions across the channels, not MP3 frames. With shift 2 the
    // positions 0, 4, 8 and so on are kept, with all their channels. The exact match means that a
    // lower rate leaves samples out rather than averaging them.
    for (size_t frame = 0; frame * channels < full.samples.size(); frame += size_t(1) << c.shift)
        for (int ch = 0; ch < channels; ++ch) decimated.push_back(full.samples[frame * channels + ch]);
    EXPECT_EQ(low.samples, decimated);
}

const RatioCase RatioCases[] = {
    {"stereo_to_stereo_half", true, true, 1},  {"stereo_to_stereo_quarter", true, true, 2},
    {"stereo_to_mono_half", true, false, 1},   {"mono_to_stereo_half", false, true, 1},
    {"mono_to_mono_quarter", false, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Ratios, Mp3RatioTest, ::testing::ValuesIn(RatioCases),
                         [](const ::testing::TestParamInfo<RatioCase>& info) {
                             // The name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(Mp3StreamTest, ChannelMapping) {
    // Mono output of a stereo stream is its right channel after joint-stereo reconstruction.
    const OwnDecode stereo = decodeWithMp3Stream(media->stereo, true);
    const OwnDecode right = decodeWithMp3Stream(media->stereo, false);
    EXPECT_EQ(right.samples, channelOf(stereo.samples, 1));
    // Shows that the two channels differ; if they were equal, the check above could not tell right
    // from left.
    EXPECT_NE(right.samples, channelOf(stereo.samples, 0));
    // A mono stream on a stereo output fills both channels with the mono samples.
    const OwnDecode mono = decodeWithMp3Stream(media->mono, false);
    const OwnDecode both = decodeWithMp3Stream(media->mono, true);
    EXPECT_EQ(channelOf(both.samples, 0), mono.samples);
    EXPECT_EQ(channelOf(both.samples, 1), mono.samples);
}

TEST_F(Mp3StreamTest, SilenceDecodesToZeros) {
    const OwnDecode own = decodeWithMp3Stream(media->silence, true);
    // More than half a second of stereo must come out, so the loop below cannot pass on an empty
    // result. It uses ASSERT to stop at the first sample that is not zero instead of reporting
    // thousands.
    ASSERT_GT(own.samples.size(), 44100u);
    for (int16_t sample : own.samples) ASSERT_EQ(sample, 0);
}

TEST_F(Mp3StreamTest, MainDataBeforeTheFirstFrameIsSkippedAndTheStreamGoesOn) {
    const Bytes& file = media->stereo;
    const std::vector<size_t> offsets = frameOffsets(file);
    // The first frame from the middle whose main data begins in an earlier frame.
    size_t first = 10;
    // The first 9 bits after the header say how many bytes back the main data begins: all of byte
    // 4 and the top bit of byte 5. Bytes 12 and 80 in hexadecimal give 18 * 2 + 1 = 37 bytes back;
    // 0 means that the frame needs no earlier one. Without a CRC these bits directly follow the
    // header.
    while (first < offsets.size() && ((file[offsets[first] + 4] << 1) | (file[offsets[first] + 5] >> 7)) == 0)
        ++first;
    // Leaves enough frames after the cut for the ten compared at the end to lie well past the
    // disturbed start.
    ASSERT_LT(first + 20, offsets.size());
    const Bytes cut(file.begin() + offsets[first], file.end());
    const OwnDecode whole = decodeWithMp3Stream(file, true);
    const OwnDecode part = decodeWithMp3Stream(cut, true);
    ASSERT_EQ(part.frameBytes.size(), offsets.size() - first);
    // The first frame's data lies before the cut, so it gives no samples, but it still counts as a
    // decoded frame and does not end the stream.
    EXPECT_EQ(part.frameBytes[0], 0u);
    EXPECT_EQ(part.frameBytes.back(), 1152u * 4);
    // Once the filter state has settled, the cut stream plays as the whole one.
    const size_t tail = 10 * 1152 * 2;
    ASSERT_GT(part.samples.size(), tail);
    // Both ranges are counted from the end, because the cut stream has fewer samples and only the
    // ends line up.
    EXPECT_TRUE(std::equal(part.samples.end() - tail, part.samples.end(), whole.samples.end() - tail));
}

struct BadInput {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    Bytes (*make)(const Bytes& valid);
    uint32_t outputRate; // 0: the file's own rate
};

// Clears bits in the first header, then sets others, and works on a copy so the shared file stays
// intact. For layer_two, clearing 60000 and setting 40000 in hexadecimal turns the two layer bits
// from 01 into 10.
Bytes withHeaderBits(const Bytes& valid, uint32_t clear, uint32_t set) {
    Bytes file = valid;
    const uint32_t h = (headerAt(file, 0) & ~clear) | set;
    for (int i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    return file;
}

// Where only the first header is altered, the frames behind it remain valid, so these cases also
// show that the stream ends there instead of searching for the next good header. The last two use
// an intact file: 44100 is three times 14700 and no whole multiple of 30000, and neither rate is
// accepted.
const BadInput BadInputs[] = {
    {"empty", [](const Bytes&) { return Bytes(); }, 0},
    {"three_bytes", [](const Bytes& v) { return Bytes(v.begin(), v.begin() + 3); }, 0},
    {"zeros", [](const Bytes&) { return Bytes(5000, 0); }, 0},
    {"header_only", [](const Bytes& v) { return Bytes(v.begin(), v.begin() + 4); }, 0},
    {"frame_cut_short", [](const Bytes& v) { return Bytes(v.begin(), v.begin() + 300); }, 0},
    {"layer_two", [](const Bytes& v) { return withHeaderBits(v, 0x60000, 0x40000); }, 0},
    {"layer_reserved", [](const Bytes& v) { return withHeaderBits(v, 0x60000, 0); }, 0},
    {"free_format", [](const Bytes& v) { return withHeaderBits(v, 0xf000, 0); }, 0},
    {"bitrate_reserved", [](const Bytes& v) { return withHeaderBits(v, 0, 0xf000); }, 0},
    {"rate_reserved", [](const Bytes& v) { return withHeaderBits(v, 0, 0xc00); }, 0},
    {"version_reserved", [](const Bytes& v) { return withHeaderBits(v, 0x180000, 0x080000); }, 0},
    {"no_sync", [](const Bytes& v) { return withHeaderBits(v, 0x00200000, 0); }, 0},
    {"rate_ratio_three", [](const Bytes& v) { return v; }, 14700},
    {"rate_ratio_odd", [](const Bytes& v) { return v; }, 30000},
};

class Mp3BadInputTest : public Mp3StreamTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(Mp3BadInputTest, EndsTheStreamWithoutSamples) {
    initDecoderTables();
    // The bytes must stay in a variable of their own, because the source reads from them until the
    // test ends.
    const Bytes file = GetParam().make(media->stereo);
    MemorySource source(file.data(), static_cast<uint32_t>(file.size()));
    auto stream = std::make_unique<Mp3Stream>();
    stream->open(source, true, GetParam().outputRate ? GetParam().outputRate : 44100);
    int16_t pcm[Mp3StreamMaxFrameBytes / 2];
    // One call is enough: it returns no samples and leaves the stream ended, so a loop that runs
    // until ended stops at once.
    EXPECT_TRUE(stream->decodeFrame(pcm).empty());
    EXPECT_TRUE(stream->ended());
}

INSTANTIATE_TEST_SUITE_P(Damaged, Mp3BadInputTest, ::testing::ValuesIn(BadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             return std::string(info.param.name);
                         });

// Damaged and unusual files, and every input the fuzz target found a fault with, at every output
// layout: each call stays within one frame's output and the stream ends.
TEST(Mp3Robustness, DamagedFilesEndCleanly) {
    std::vector<std::filesystem::directory_entry> files;
    for (const std::string& folder :
         {mp3DataPath("robustness"), std::string(KAX_SOURCE_DIR) + "/tests/mp3/fuzz-cases"})
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry);
    // A folder that does not exist is passed over above; this fails the test when neither of the
    // two yields a file.
    ASSERT_FALSE(files.empty());
    for (const auto& entry : files) {
        const Bytes file = readWholeFile(entry.path().string());
        for (bool stereo : {true, false}) {
            for (int shift : {0, 1}) {
                const OwnDecode own = decodeWithMp3Stream(file, stereo, shift, file.size() / 20 + 2);
                // The number of calls is bounded by the file's size, so a stream that keeps going
                // without using up input fails: 1000 bytes allow at most 51 entries.
                EXPECT_LE(own.frameBytes.size(), file.size() / 20 + 1) << entry.path();
                for (uint32_t bytes : own.frameBytes) EXPECT_LE(bytes, Mp3StreamMaxFrameBytes);
            }
        }
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Sums beyond the 16-bit range
// stop at its ends: 32767.5 would round to 32768 and becomes 32767, while -32768.5 rounds to
// -32768, which still fits.
TEST(Mp3Rounding, NearestWithTiesToEvenAndSaturation) {
    const struct {
        double sum;
        int16_t sample;
    } cases[] = {{2.5, 2},         {3.5, 4},           {-2.5, -2},         {-3.5, -4},       {0.49999, 0},
                 {-0.5, 0},        {1.5000001, 2},     {32766.5, 32766},   {32767.4, 32767}, {32767.5, 32767},
                 {40000.0, 32767}, {-32768.4, -32768}, {-32768.5, -32768}, {-1e9, -32768}};
    for (const auto& c : cases) EXPECT_EQ(mp3RoundSample(c.sum), c.sample) << c.sum;
}

} // namespace
} // namespace kax
