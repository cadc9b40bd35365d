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

// Checks the start rules by what a start leaves in a source: startTime takes the clock and current
// goes back to start. The effect tests fill a slot with makeSlot, which also registers its voices
// with the output, then use play, mix and advanceClock in turn. Mixing moves current on but leaves
// the clock alone, so ages change only through advanceClock. The channel test uses the same output
// without a slot, and the length limits need no output at all.
class StartRulesTest : public ::testing::Test {
protected:
    // A slot of voiceCount voices over pcm samples of value 1.
    void makeSlot(uint32_t voiceCount, size_t samples = 20000) {
        // Filled before the voices take pointers into it, since a new assignment may move the
        // bytes. With every sample 1, a mix adds up to the number of voices playing.
        pcm = pcmBytes(std::vector<int16_t>(samples, 1));
        slot.voiceCount = voiceCount;
        slot.voices = std::make_unique<SoundSource[]>(voiceCount);
        for (uint32_t i = 0; i < voiceCount; ++i) {
            slot.voices[i].group = 1;
            slot.voices[i].start = pcm.data();
            slot.voices[i].end = pcm.data() + pcm.size();
            output.addSource(slot.voices[i]);
        }
    }
    bool play(uint32_t minAge) {
        return output.playEffect(slot.voices.get(), slot.voiceCount, false, minAge);
    }
    std::vector<int16_t> mix() {
        std::vector<uint8_t> bytes(16);
        AudioBuffer buffer{bytes.data(), 16};
        output.mixBuffer(buffer);
        return pcmSamples(bytes.data(), 8);
    }

    AudioRig rig = AudioRig::mixingByHand();
    // Bound to the object that rig owns, so rig must stay declared above it.
    SoundOutput& output = *rig.output;
    std::vector<uint8_t> pcm;
    EffectSlot slot;
};

TEST_F(StartRulesTest, FifthCallOnTheFourVoiceEffectRestartsTheOldestVoice) {
    ASSERT_EQ(SoundEffectTable[7].voices, 4u); // "Uiii.mp3"
    makeSlot(SoundEffectTable[7].voices);
    // The starts fall at clock 0, 10, 20 and 30, which leaves voice 0 the oldest when the fifth
    // call comes at 40.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(play(0));
        EXPECT_EQ(slot.voices[i].startTime, output.clock());
        output.advanceClock(10);
    }
    // Besides counting the voices, this mix carries each one off its start; without it the checks
    // on current below could not tell which voice restarted.
    EXPECT_EQ(mix(), std::vector<int16_t>(8, 4));
    EXPECT_TRUE(play(0));
    EXPECT_EQ(slot.voices[0].current, slot.voices[0].start) << "restarted from the beginning";
    EXPECT_EQ(slot.voices[0].startTime, 40u);
    for (uint32_t i = 1; i < 4; ++i) EXPECT_NE(slot.voices[i].current, slot.voices[i].start) << i;
    EXPECT_EQ(mix(), std::vector<int16_t>(8, 4)) << "the restarted voice is on the playing list once";
}

TEST_F(StartRulesTest, MinimumAgeKeepsAYoungerVoicePlaying) {
    makeSlot(1);
    ASSERT_TRUE(play(0));
    mix();
    const uint8_t* playedTo = slot.voices[0].current;
    // An age of 4999 is refused against 5000 and one of exactly 5000 is accepted: the limit itself
    // counts as old enough.
    output.advanceClock(4999);
    EXPECT_FALSE(play(5000));
    EXPECT_EQ(slot.voices[0].current, playedTo);
    output.advanceClock(1);
    EXPECT_TRUE(play(5000));
    EXPECT_EQ(slot.voices[0].current, slot.voices[0].start);
    EXPECT_EQ(slot.voices[0].startTime, 5000u);
}

TEST_F(StartRulesTest, AmongEqualAgesTheLaterVoiceIsRestarted) {
    makeSlot(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(play(0)); // all at clock 0
    mix();
    output.advanceClock(7);
    EXPECT_TRUE(play(0));
    EXPECT_EQ(slot.voices[2].current, slot.voices[2].start);
    EXPECT_NE(slot.voices[0].current, slot.voices[0].start);
    EXPECT_NE(slot.voices[1].current, slot.voices[1].start);
}

TEST_F(StartRulesTest, ClockWrapsAndAgesStillCount) {
    makeSlot(1);
    output.advanceClock(0xFFFFFF00u);
    ASSERT_TRUE(play(0));
    // The clock comes to 0x100, and 0x100 - 0xFFFFFF00 in unsigned 32-bit arithmetic is 0x200,
    // exactly the age asked for.
    output.advanceClock(0x200); // past 2^32
    EXPECT_TRUE(play(0x200));
    EXPECT_EQ(output.clock(), 0x100u);
}

TEST_F(StartRulesTest, ChannelRestartsUnlessYoungerThanTheMinimumAge) {
    MusicChannel channel; // no file: it ends at its first refill
    channel.prepare(ArchiveEntry(), true, 22050);
    output.addSource(channel);
    EXPECT_TRUE(output.startChannel(channel, false, 0));
    EXPECT_NE(channel.current, nullptr);
    // A marker: a refused start must leave it alone, an accepted one puts it back to 0.
    channel.bytesPlayed = 1234;
    output.advanceClock(100);
    EXPECT_FALSE(output.startChannel(channel, true, 101));
    EXPECT_TRUE(channel.streamLoop) << "a refused start still sets the loop flag";
    EXPECT_EQ(channel.bytesPlayed, 1234u);
    EXPECT_TRUE(output.startChannel(channel, false, 100));
    EXPECT_EQ(channel.bytesPlayed, 0u);
    EXPECT_EQ(channel.startTime, 100u);
    EXPECT_FALSE(channel.streamLoop);

    EXPECT_EQ(mix(), std::vector<int16_t>(8, 0));
    EXPECT_EQ(channel.current, nullptr) << "a channel without a file ends at once";
}

TEST(MusicLengthLimit, FollowsTheTableAtBothFormats) {
    struct Case {
        uint32_t rate;
        bool stereo;
        uint32_t limits[SoundMusicCount];
    } cases[] = {
        {22050, true, {12948224, 8656880, 826244, 727108, 486656}},
        {11025, false, {3237056, 2164220, 206561, 181777, 121664}},
    };
    // Half the rate and one channel instead of two make the second row a quarter of the first:
    // 12948224 / 4 = 3237056.
    for (const Case& c : cases)
        for (uint32_t i = 0; i < SoundMusicCount; ++i)
            EXPECT_EQ(musicLengthLimit(SoundMusicTable[i], c.rate, c.stereo), c.limits[i])
                << SoundMusicTable[i].file;
    MusicInfo unlimited{"x.mp3", MusicChannelNoLimit, true, 22050, 0};
    EXPECT_EQ(musicLengthLimit(unlimited, 22050, true), MusicChannelNoLimit);
}

} // namespace
} // namespace kax
