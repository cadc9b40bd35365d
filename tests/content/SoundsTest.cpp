// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's music and effects: every sound the tables name, the layout of the MP3 files, decoding
// with the game's decoder at both output formats, and the lengths the music table allows.

#include "sound/SoundManager.h"
#include "sound/SoundTables.h"
#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"
#include "tests/content/PackedArchive.h"
#include "tests/mp3/Mp3Frames.h"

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

// The game's stream layer trusts its input: every file must start with a frame header and consist of
// back-to-back frames of one format up to its last byte (no info frame, no tags).
TEST_P(Sounds, AreBackToBackLayer3FramesOfOneFormat) {
    const SoundCase& c = GetParam();
    std::string_view data = packedFile(c.file);
    ASSERT_FALSE(data.empty()) << c.file << " is missing from the archive";

    const std::vector<Mp3Frame> frames =
        mp3Frames(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    ASSERT_FALSE(frames.empty()) << c.file << ": no frame header at its start";
    for (const Mp3Frame& frame : frames) {
        const uint32_t h = frame.header;
        ASSERT_EQ((h >> 19) & 3, c.music ? 3u : 2u) << c.file << " at " << frame.offset; // MPEG-1 or MPEG-2
        ASSERT_EQ((h >> 10) & 3, 0u) << c.file << " at " << frame.offset;                // 44100 or 22050 Hz
        if (c.music)
            ASSERT_NE((h >> 6) & 3, 3u) << c.file << ": music must be stereo";
        else
            ASSERT_EQ((h >> 6) & 3, 3u) << c.file << ": effects are mono";
    }
    std::string_view first = data.substr(0, 200);
    EXPECT_EQ(first.find("Xing"), std::string_view::npos) << c.file << ": info frame";
    EXPECT_EQ(first.find("Info"), std::string_view::npos) << c.file << ": info frame";
    const size_t end = frames.back().offset + frames.back().length;
    EXPECT_EQ(end, data.size()) << c.file << ": no frame header at " << end
                                << ", or the last frame runs past the end";
    double seconds = c.music ? frames.size() * 1152 / 44100.0 : frames.size() * 576 / 22050.0;
    EXPECT_GE(seconds, c.minSeconds) << c.file;
}

// The English effects (those that say a word) are made like the German ones they replace: the same
// frame format, back to back, about as long.
TEST(Sounds, TheEnglishVoicesAreEffectsLikeTheGermanOnes) {
    for (const char* file : {"TimeOut.mp3", "TimeBonus.mp3"}) {
        const std::string_view english = packedFile(file, LanguageEnglish), german = packedFile(file);
        ASSERT_FALSE(english.empty()) << file;
        EXPECT_NE(english, german) << file << " is not translated";
        const auto framesOf = [](std::string_view data) {
            return mp3Frames(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        };
        const std::vector<Mp3Frame> ours = framesOf(english), theirs = framesOf(german);
        ASSERT_FALSE(ours.empty() || theirs.empty()) << file;
        for (const Mp3Frame& frame : ours)
            ASSERT_EQ(frame.header & 0xFFFFF0C0u, theirs.front().header & 0xFFFFF0C0u)
                << file << " at " << frame.offset;
        EXPECT_EQ(ours.back().offset + ours.back().length, english.size()) << file;
        EXPECT_GT(ours.size() * 2, theirs.size()) << file << " is much shorter than the German one";
    }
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
        while (!stream->ended()) {
            const std::span<const int16_t> samples = stream->decodeFrame(Mp3FrameBuffer(block));
            for (int16_t sample : samples) {
                energy += double(sample) * sample;
                if (sample >= 32767 || sample <= -32768) ++clipped;
            }
            bytes += samples.size_bytes();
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
