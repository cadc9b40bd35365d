// The archive's music and effects: every sound the tables name, the layout of the MP3 files, decoding
// with the game's decoder at both output formats, and the lengths the music table allows.

#include "sound/SoundManager.h"
#include "sound/SoundTables.h"
#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"
#include "tests/content/PackedArchive.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kax {
namespace {

// What each sound of the archive must be, beyond what the sound tables say about it.
struct SoundCase {
    const char* file;
    bool music; // MPEG-1 44100 Hz stereo; else MPEG-2 22050 Hz mono
    double minSeconds;
    double maxSeconds; // for effects; music must end before its channel's limit
};

const SoundCase SoundCases[] = {
    {"DasGuteAhh.mp3", false, 0.3, 1.5},
    {"VantFire.mp3", false, 0.2, 1.5},
    {"VantFireWall.mp3", false, 0.2, 1.5},
    {"ZekReload.mp3", false, 0.15, 1.0},
    {"ZekNo.mp3", false, 0.05, 0.5},
    {"ZekFire.mp3", false, 0.1, 1.5},
    {"ZekFireWall.mp3", false, 0.05, 0.5},
    {"Uiii.mp3", false, 0.3, 1.5},
    // Played once a second in the countdown: it must end before the next second starts it again.
    {"TimeOut.mp3", false, 0.2, 0.95},
    {"TimeBonus.mp3", false, 0.4, 2.0},
    {"Intro.mp3", true, 120.0, 0},
    {"Outro.mp3", true, 80.0, 0},
    {"Amb1.mp3", true, 5.0, 0},
    {"Amb2.mp3", true, 5.0, 0},
    {"Amb3.mp3", true, 4.0, 0},
};

const MusicInfo* musicRow(const char* file) {
    for (const MusicInfo& row : SoundMusicTable) {
        if (std::strcmp(row.file, file) == 0) return &row;
    }
    return nullptr;
}

TEST(SoundTables, NameOnlySoundsThatAreCheckedHere) {
    auto checked = [](const char* file, bool music) {
        for (const SoundCase& c : SoundCases) {
            if (std::strcmp(c.file, file) == 0) return c.music == music;
        }
        return false;
    };
    for (const EffectInfo& row : SoundEffectTable) EXPECT_TRUE(checked(row.file, false)) << row.file;
    for (const MusicInfo& row : SoundMusicTable) EXPECT_TRUE(checked(row.file, true)) << row.file;
    EXPECT_EQ(std::size(SoundCases), SoundEffectTable.size() + SoundMusicTable.size());
}

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

class Sounds : public testing::TestWithParam<SoundCase> {};

std::string caseName(const testing::TestParamInfo<SoundCase>& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}

// Layer III bit rates in kbit/s by bitrate_index, for MPEG-1 and for MPEG-2.
const int BitRates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};

// The game's stream layer trusts its input: every file must start with a frame header and consist of
// back-to-back frames of one format up to its last byte (no info frame, no tags).
TEST_P(Sounds, AreBackToBackLayer3FramesOfOneFormat) {
    const SoundCase& c = GetParam();
    std::string_view data = packedFile(c.file);
    ASSERT_FALSE(data.empty()) << c.file << " is missing from the archive";

    size_t pos = 0;
    uint32_t frames = 0;
    while (pos < data.size()) {
        ASSERT_LE(pos + 4, data.size()) << c.file << ": bytes after the last frame at " << pos;
        auto b = [&](size_t i) { return uint8_t(data[pos + i]); };
        ASSERT_TRUE(b(0) == 0xFF && (b(1) & 0xE0) == 0xE0) << c.file << ": no frame header at " << pos;
        int version = (b(1) >> 3) & 3; // 3 MPEG-1, 2 MPEG-2
        int layer = (b(1) >> 1) & 3;   // 1 Layer III
        int bitrateIndex = b(2) >> 4;
        int rateIndex = (b(2) >> 2) & 3;
        int padding = (b(2) >> 1) & 1;
        int mode = b(3) >> 6;
        ASSERT_EQ(layer, 1) << c.file << " at " << pos;
        ASSERT_EQ(version, c.music ? 3 : 2) << c.file << " at " << pos;
        ASSERT_EQ(rateIndex, 0) << c.file << " at " << pos; // 44100 Hz for MPEG-1, 22050 Hz for MPEG-2
        ASSERT_TRUE(bitrateIndex != 0 && bitrateIndex != 15) << c.file << " at " << pos;
        if (c.music)
            ASSERT_NE(mode, 3) << c.file << ": music must be stereo";
        else
            ASSERT_EQ(mode, 3) << c.file << ": effects are mono";
        if (frames == 0) {
            std::string_view first = data.substr(0, 200);
            EXPECT_EQ(first.find("Xing"), std::string_view::npos) << c.file << ": info frame";
            EXPECT_EQ(first.find("Info"), std::string_view::npos) << c.file << ": info frame";
        }
        int kbps = BitRates[c.music ? 0 : 1][bitrateIndex];
        size_t length = c.music ? 144000 * kbps / 44100 + padding : 72000 * kbps / 22050 + padding;
        pos += length;
        ++frames;
    }
    EXPECT_EQ(pos, data.size()) << c.file << ": the last frame runs past the end";
    double seconds = c.music ? frames * 1152 / 44100.0 : frames * 576 / 22050.0;
    EXPECT_GE(seconds, c.minSeconds) << c.file;
}

struct OutputFormat {
    uint32_t rate;
    bool stereo;
};

// The output formats the settings offer by default and at their smallest: 22050 Hz stereo decodes the
// effects 1:1 and the music 2:1, 11025 Hz mono the effects 2:1 and the music 4:1.
const OutputFormat OutputFormats[] = {{22050, true}, {11025, false}};

TEST_P(Sounds, DecodeWithTheGameDecoderWithinTheirLimits) {
    const SoundCase& c = GetParam();
    std::string_view data = packedFile(c.file);
    ASSERT_FALSE(data.empty()) << c.file << " is missing from the archive";
    initDecoderTables();

    for (const OutputFormat& out : OutputFormats) {
        SCOPED_TRACE(testing::Message()
                     << c.file << " at " << out.rate << " Hz " << (out.stereo ? "stereo" : "mono"));
        MemorySource source(data.data(), uint32_t(data.size()));
        auto stream = std::make_unique<Mp3Stream>();
        ASSERT_TRUE(stream->open(source, out.stereo, out.rate));

        std::vector<int16_t> block(Mp3StreamMaxFrameBytes / 2);
        uint64_t bytes = 0;
        uint64_t clipped = 0;
        double energy = 0;
        bool more = true;
        while (more) {
            uint32_t got = 0;
            more = stream->decodeFrame(block.data(), got);
            ASSERT_LE(got, Mp3StreamMaxFrameBytes);
            for (uint32_t i = 0; i < got / 2; ++i) {
                energy += double(block[i]) * block[i];
                if (block[i] >= 32767 || block[i] <= -32768) ++clipped;
            }
            bytes += got;
        }
        EXPECT_EQ(stream->sampleRate(), c.music ? 44100u : 22050u);

        uint32_t frameBytes = out.stereo ? 4 : 2;
        double seconds = double(bytes) / frameBytes / out.rate;
        EXPECT_GE(seconds, c.minSeconds);
        if (c.music) {
            // The track must end by itself before its channel's limit cuts it off.
            const MusicInfo* row = musicRow(c.file);
            ASSERT_NE(row, nullptr);
            EXPECT_LT(bytes, musicLengthLimit(*row, out.rate, out.stereo)) << "decoded " << seconds << " s";
        } else {
            EXPECT_LE(seconds, c.maxSeconds);
        }

        uint64_t samples = bytes / 2;
        ASSERT_GT(samples, 0u);
        double rmsDb = 10 * std::log10(energy / samples / (32768.0 * 32768.0));
        EXPECT_GT(rmsDb, -30.0) << "too quiet";
        EXPECT_LT(rmsDb, -6.0) << "too loud";
        EXPECT_LT(clipped, samples / 2000 + 1) << "clipped samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, Sounds, testing::ValuesIn(SoundCases), caseName);

} // namespace
} // namespace kax
