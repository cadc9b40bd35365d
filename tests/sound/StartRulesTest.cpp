// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which voice an effect takes and when a channel restarts, on a closed output whose clock the
// test moves; and the length limits the music table gives.

#include "sound/MusicChannel.h"
#include "sound/SoundManager.h"
#include "sound/SoundOutput.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kax {
namespace {

// Checks how a sound effect or music channel is chosen, refused or restarted, using an output that
// mixes only when the test asks. The fixture registers voices that play a numeric ramp, so summed
// samples reveal each voice's position while start times reveal which voice was taken. Mixing
// moves the voices forward but not the clock, so position and age are varied separately. The last
// test needs no fixture and checks music limits against a fixed table.
class StartRulesTest : public ::testing::Test {
protected:
    // A slot of voiceCount voices over a ramp: sample i is i, so a mix tells where each voice is.
    void makeSlot(uint32_t voiceCount) {
        std::vector<int16_t> ramp(20000);
        // Wrapping at 1000 keeps sums within 16 bits: four voices add up to at most 3996.
        // Positions are distinct only below 1000.
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i % 1000);
        pcm = pcmBytes(ramp);
        slot.voiceCount = voiceCount;
        slot.voices = std::make_unique<SoundSource[]>(voiceCount);
        for (uint32_t i = 0; i < voiceCount; ++i) {
            slot.voices[i].setGroup(1);
            slot.voices[i].setPcm(pcm);
            output.addSource(slot.voices[i]);
        }
    }
    bool play(uint32_t minAge) {
        return output.playEffect(slot.voices.get(), slot.voiceCount, false, minAge);
    }
    // The next eight samples of the mix.
    std::vector<int16_t> mix() {
        std::vector<uint8_t> bytes(16);
        output.mixBuffer(bytes);
        return pcmSamples(bytes.data(), 8);
    }
    // Eight samples of voices at these positions of the ramp.
    static std::vector<int16_t> at(std::vector<int> positions) {
        std::vector<int16_t> out(8, 0);
        for (int p : positions)
            for (int i = 0; i < 8; ++i) out[i] = int16_t(out[i] + p + i);
        return out;
    }
    uint32_t startTime(uint32_t voice) const { return output.startTime(slot.voices[voice]); }

    // Members initialise in declaration order, so rig must precede output, which refers into it.
    // Destruction runs in reverse, so the voices go while the output and their samples still
    // exist.
    AudioRig rig = AudioRig::mixingByHand();
    SoundOutput& output = *rig.output;
    std::vector<uint8_t> pcm;
    EffectSlot slot;
};

TEST_F(StartRulesTest, FifthCallOnTheFourVoiceEffectRestartsTheOldestVoice) {
    // The loops and expected positions below assume four voices.
    ASSERT_EQ(SoundEffectTable[7].voices, 4u); // "Uiii.mp3"
    makeSlot(SoundEffectTable[7].voices);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(play(0));
        EXPECT_EQ(startTime(i), output.clock());
        output.advanceClock(10);
    }
    EXPECT_EQ(mix(), at({0, 0, 0, 0}));
    // The clock is now 40 and the voices are aged 40, 30, 20 and 10, so voice 0 is taken.
    EXPECT_TRUE(play(0));
    EXPECT_EQ(startTime(0), 40u);
    for (uint32_t i = 1; i < 4; ++i) EXPECT_EQ(startTime(i), 10 * i);
    // Sample i is 24 + 4i; mixing voice 0 twice would add another i.
    EXPECT_EQ(mix(), at({0, 8, 8, 8})) << "restarted from the beginning, and mixed once";
}

TEST_F(StartRulesTest, MinimumAgeKeepsAYoungerVoicePlaying) {
    makeSlot(1);
    ASSERT_TRUE(play(0));
    mix();
    output.advanceClock(4999);
    EXPECT_FALSE(play(5000));
    EXPECT_EQ(mix(), at({8})) << "plays on";
    // The age is now exactly 5000: the minimum itself is enough.
    output.advanceClock(1);
    EXPECT_TRUE(play(5000));
    EXPECT_EQ(mix(), at({0}));
    EXPECT_EQ(startTime(0), 5000u);
}

TEST_F(StartRulesTest, AmongEqualAgesTheLaterVoiceIsRestarted) {
    makeSlot(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(play(0)); // all at clock 0
    mix();
    output.advanceClock(7);
    EXPECT_TRUE(play(0));
    // The mix is a sum and can't show which voice restarted; the start times do.
    EXPECT_EQ(startTime(2), 7u);
    EXPECT_EQ(startTime(0), 0u);
    EXPECT_EQ(startTime(1), 0u);
    EXPECT_EQ(mix(), at({0, 8, 8}));
}

TEST_F(StartRulesTest, ClockWrapsAndAgesStillCount) {
    makeSlot(1);
    output.advanceClock(0xFFFFFF00u);
    ASSERT_TRUE(play(0));
    // The clock wraps to 0x100, and unsigned subtraction of 0xFFFFFF00 still gives an age of
    // 0x200, just the minimum asked for.
    output.advanceClock(0x200); // past 2^32
    EXPECT_TRUE(play(0x200));
    EXPECT_EQ(output.clock(), 0x100u);
}

TEST_F(StartRulesTest, ChannelRestartsUnlessYoungerThanTheMinimumAge) {
    MusicChannel channel; // no file: it ends at its first refill
    channel.prepare(ArchiveEntry(), true, 22050);
    EXPECT_FALSE(output.startChannel(channel, false, 0)) << "not listed";
    output.addSource(channel);
    EXPECT_TRUE(output.startChannel(channel, false, 0));
    EXPECT_TRUE(output.playing(channel));
    output.advanceClock(100);
    // At age 100 a minimum of 101 refuses and leaves the start time alone, while 100 restarts.
    EXPECT_FALSE(output.startChannel(channel, true, 101));
    EXPECT_EQ(output.startTime(channel), 0u);
    EXPECT_TRUE(output.startChannel(channel, false, 100));
    EXPECT_EQ(output.startTime(channel), 100u);

    // This mix triggers the refill that ends the channel, so it must come before the playing
    // check.
    EXPECT_EQ(mix(), std::vector<int16_t>(8, 0));
    EXPECT_FALSE(output.playing(channel)) << "a channel without a file ends at once";
}

TEST(MusicLengthLimit, FollowsTheTableAtBothFormats) {
    struct Case {
        uint32_t rate;
        bool stereo;
        // A row with too few values is padded with zeros, so a new music entry needs a limit in
        // both rows.
        uint32_t limits[SoundMusicCount];
    } cases[] = {
        {22050, true, {12948224, 8656880, 826244, 727108, 486656}},
        {11025, false, {3237056, 2164220, 206561, 181777, 121664}},
    };
    for (const Case& c : cases)
        for (uint32_t i = 0; i < SoundMusicCount; ++i)
            EXPECT_EQ(musicLengthLimit(SoundMusicTable[i], c.rate, c.stereo), c.limits[i])
                << SoundMusicTable[i].file;
    MusicInfo unlimited{"x.mp3", MusicChannelNoLimit, true, 22050, 0};
    EXPECT_EQ(musicLengthLimit(unlimited, 22050, true), MusicChannelNoLimit);
}

} // namespace
} // namespace kax
