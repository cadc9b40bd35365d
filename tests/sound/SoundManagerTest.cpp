// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading effects and preparing music from an archive, and the music channels' frame and length
// rules, against the fixtures decoded frame by frame.

#include "sound/SoundManager.h"

#include "sound/GameSound.h"
#include "tests/sound/Mp3Fixtures.h"
#include "tests/sound/PcmSources.h"
#include "tests/support/AudioRig.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace kax {
namespace {

// Every call's samples, the last one's too, without leading and trailing silent sample frames.
std::vector<uint8_t> trimmedEffect(const std::vector<std::vector<uint8_t>>& calls, uint32_t frameBytes) {
    // The joined size must be a multiple of frameBytes, since both loops step by whole frames to
    // keep the channels together. The from < to checks end them on all-silent input, which gives
    // an empty result.
    std::vector<uint8_t> all;
    for (const auto& call : calls) all.insert(all.end(), call.begin(), call.end());
    size_t from = 0, to = all.size();
    while (from < to && allZero(all.data() + from, frameBytes)) from += frameBytes;
    while (to > from && allZero(all.data() + to - frameBytes, frameBytes)) to -= frameBytes;
    return {all.begin() + from, all.begin() + to};
}

// The manager's effects and channels with an output to play them.
struct Rig {
    // Members are initialised in the order they are declared, so audio has to stay above device
    // and output, which are taken from it.
    explicit Rig(FakeAudioDevice::OpenRule rule = FakeAudioDevice::opensAny)
        : audio(std::move(rule)), device(audio.device), output(*audio.output) {}
    EffectSlot effects[SoundEffectCount];
    MusicChannel channels[SoundMusicCount];
    AudioRig audio; // destroyed first: its thread stops before the sources go
    FakeAudioDevice* device;
    SoundOutput& output;
};

TEST(SoundManager, InitSoundLoadsEffectsAndPreparesTheChannels) {
    // The three fixtures set up the cases checked below: an effect with tones, an effect that
    // decodes to nothing but silence, and one music track. All other table entries have no file in
    // the archive.
    FixtureArchive files(
        {{"Uiii.mp3", "tone-gaps.mp3"}, {"DasGuteAhh.mp3", "silence.mp3"}, {"Intro.mp3", "tone-stereo.mp3"}});
    Rig rig;
    SoundSettings settings;
    settings.volume = 9;
    ASSERT_TRUE(initSound(rig.output, files.archive, settings, rig.effects, rig.channels));
    EXPECT_EQ(rig.output.groupShift(0), 6u);
    EXPECT_EQ(rig.output.groupShift(1), 0u);

    for (uint32_t i = 0; i < SoundEffectCount; ++i) {
        const EffectSlot& slot = rig.effects[i];
        ASSERT_EQ(slot.voiceCount, SoundEffectTable[i].voices) << i;
        EXPECT_EQ(slot.pcm != nullptr, i == 7)
            << "only Uiii has samples; silence and missing files give none";
        for (uint32_t v = 0; v < slot.voiceCount; ++v) {
            EXPECT_EQ(slot.voices[v].group(), 1u);
            EXPECT_FALSE(rig.output.playing(slot.voices[v]));
            // The voices share the slot's one buffer instead of holding copies, so the slot's
            // samples must live as long as a voice may play. In a slot without samples both
            // pointers are null.
            EXPECT_EQ(slot.voices[v].pcm().data(), slot.pcm.get());
            EXPECT_EQ(slot.voices[v].pcm().size(), slot.pcmBytes);
        }
    }
    for (uint32_t i = 0; i < SoundMusicCount; ++i) {
        EXPECT_EQ(rig.channels[i].group(), SoundMusicTable[i].group);
        // The limit depends on the output format, so this also relies on the default settings
        // opening at 22050 Hz stereo.
        EXPECT_EQ(rig.channels[i].lengthLimit(), musicLengthLimit(SoundMusicTable[i], 22050, true));
        EXPECT_FALSE(rig.output.playing(rig.channels[i]));
    }

    // Effects and channels without samples start and end at once; the others play.
    for (uint32_t i : {0u, 1u}) EXPECT_TRUE(playEffect(rig.output, rig.effects, i, false, 0));
    EXPECT_TRUE(startChannel(rig.output, rig.channels, 4, false, 0));
    // An index equal to the count is one past the last entry. It is refused with false, unlike a
    // valid entry without samples, whose start succeeds.
    EXPECT_FALSE(playEffect(rig.output, rig.effects, SoundEffectCount, false, 0));
    EXPECT_FALSE(startChannel(rig.output, rig.channels, SoundMusicCount, false, 0));
    // The first four blocks may have been mixed before the starts above. Playing eight also covers
    // four that were mixed after them, where a stray sample would show.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(rig.audio.waitForBlocks(4 + i));
        rig.device->playOne();
    }
    rig.output.close();
    EXPECT_TRUE(allZero(rig.device->played.data(), rig.device->played.size()));
}

// With the music setting off no track starts (opening, closing, ambient), the effects still play.
TEST(SoundManager, TheMusicSettingSilencesTheMusicOnly) {
    FixtureArchive files({{"Uiii.mp3", "tone-gaps.mp3"}, {"Intro.mp3", "tone-stereo.mp3"}});
    for (uint32_t music : {1u, 0u}) {
        GameSound sound(std::make_unique<FakeAudioDevice>());
        SoundSettings settings;
        settings.musicEnabled = music;
        ASSERT_TRUE(sound.open(files.archive, settings));
        EXPECT_EQ(sound.startMusic(0), music == 1) << music;
        EXPECT_TRUE(sound.playEffect(7)) << music;
    }
}

// The game opens its output after its first frame, when the first scene has asked for its track:
// the last track asked for starts with the output, unless everything was stopped since or the
// music is off.
TEST(SoundManager, ATrackAskedForBeforeTheOutputOpensStartsWithIt) {
    // Both tracks are in the archive, so a silent channel 1 cannot be put down to a missing file.
    FixtureArchive files({{"Intro.mp3", "tone-stereo.mp3"}, {"Outro.mp3", "tone-stereo.mp3"}});
    struct Case {
        bool stopped, musicOn, plays;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        GameSound sound(std::make_unique<FakeAudioDevice>());
        // Both calls return false because nothing can play yet, but the request is kept. Track 0
        // is asked for last and replaces track 1, so only channel 0 may play after open.
        EXPECT_FALSE(sound.startMusic(1));
        EXPECT_FALSE(sound.startMusic(0));
        if (c.stopped) sound.stopAll();
        SoundSettings settings;
        settings.musicEnabled = c.musicOn;
        ASSERT_TRUE(sound.open(files.archive, settings));
        EXPECT_EQ(sound.output().playing(sound.channel(0)), c.plays) << c.stopped << c.musicOn;
        EXPECT_FALSE(sound.output().playing(sound.channel(1)));
    }
}

TEST(SoundManager, SoundOffOrNoDeviceLoadsNothing) {
    FixtureArchive files({{"Uiii.mp3", "tone-gaps.mp3"}, {"Intro.mp3", "tone-stereo.mp3"}});
    {
        Rig rig;
        SoundSettings off;
        // With sound off the device is not even tried, which the empty opens list shows; the case
        // below does try it and is refused.
        off.soundEnabled = 0;
        EXPECT_FALSE(initSound(rig.output, files.archive, off, rig.effects, rig.channels));
        EXPECT_TRUE(rig.device->opens.empty());
        EXPECT_EQ(rig.effects[7].voiceCount, 0u);
    }
    {
        Rig rig([](int32_t, AudioConversion) { return false; });
        EXPECT_FALSE(initSound(rig.output, files.archive, SoundSettings{}, rig.effects, rig.channels));
        EXPECT_EQ(rig.effects[7].voiceCount, 0u);
        // A slot that was never loaded has no voices, so the start fails. That differs from a
        // loaded effect whose file is missing: it has voices and its start returns true.
        EXPECT_FALSE(playEffect(rig.output, rig.effects, 7, false, 0));
    }
}

TEST(SoundManager, EffectsLoseOnlyTheirLeadingAndTrailingSilence) {
    FixtureArchive files({{"Uiii.mp3", "tone-gaps.mp3"}, {"Intro.mp3", "tone-stereo.mp3"}});
    for (bool stereo : {false, true}) {
        Rig rig([](int32_t, AudioConversion) { return false; }); // no thread needed
        // This open fails because the rule refuses each device, and its result is ignored on
        // purpose. loadEffect takes no format of its own, so the output must keep the rate and
        // channel count even after a failed open.
        rig.output.open(2, 22050, stereo, AudioDeviceDefault);
        EffectSlot slot;
        loadEffect(rig.output, files.archive, slot, 1, 4, "Uiii.mp3");

        const uint32_t frameBytes = stereo ? 4 : 2;
        const auto expected =
            trimmedEffect(decodeCalls(fixtureBytes("tone-gaps.mp3"), stereo, 22050), frameBytes);
        // The bound is a quarter of a second: 22050 bytes in stereo, 11025 in mono. Without it, an
        // empty decode would match an empty slot and the comparisons below would prove nothing.
        ASSERT_GT(expected.size(), 22050u * frameBytes / 4) << "the two tones and the gap";
        ASSERT_EQ(slot.pcmBytes, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), slot.pcm.get()));
        EXPECT_FALSE(allZero(slot.pcm.get(), frameBytes));
        EXPECT_FALSE(allZero(slot.pcm.get() + slot.pcmBytes - frameBytes, frameBytes));
        // The gap between the tones stays: a long run of silent frames inside.
        size_t run = 0, longest = 0;
        // run counts silent sample frames in a row and falls back to 0 at the first sounding one.
        // A gap of 0.2 s is 4410 frames at 22050 Hz, so the bound of 2000 leaves ample margin.
        for (size_t i = 0; i < slot.pcmBytes; i += frameBytes) {
            run = allZero(slot.pcm.get() + i, frameBytes) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_GT(longest, 2000u) << "0.2 s of silence between the tones";

        // Loading again replaces the voices without leaving the old ones on the output's lists.
        loadEffect(rig.output, files.archive, slot, 1, 2, "Uiii.mp3");
        // The second load asks for two voices where the first asked for four, so the count shows
        // that the old set was replaced and not added to.
        EXPECT_EQ(slot.voiceCount, 2u);
        EXPECT_TRUE(rig.output.playEffect(slot.voices.get(), 2, false, 0));
        rig.output.stopAll();
    }
}

// Drives a MusicChannel by hand, without an output or a thread: each refill shows one decoded
// frame in window, which the tests compare with the same frame in calls.
class MusicChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        mp3 = fixtureBytes("tone-stereo.mp3"); // 44100 Hz, played at half its rate
        calls = decodeCalls(mp3, true, 22050);
        ASSERT_GT(calls.size(), 10u);
        // The entry points into mp3 without owning it, so mp3 must not change or go away while the
        // channel reads from it.
        entry.data = mp3.data();
        entry.dataSize = uint32_t(mp3.size());
        channel.prepare(entry, true, 22050);
        channel.restart(window);
    }
    bool refill(bool loop = false) { return channel.refill(window, loop); }
    // Nothing consumes the window here, so current still stands at its start and this is all that
    // the last refill showed.
    std::vector<uint8_t> played() const { return {window.current, window.end}; }

    std::vector<uint8_t> mp3;
    std::vector<std::vector<uint8_t>> calls;
    ArchiveEntry entry;
    MusicChannel channel;
    SoundWindow window;
};

TEST_F(MusicChannelTest, PlaysEveryFrameTheLastOneTooAndThenEnds) {
    for (size_t i = 0; i < calls.size(); ++i) {
        ASSERT_TRUE(refill()) << i;
        ASSERT_EQ(played(), calls[i]) << i;
    }
    // If the last call were empty, the loop above would pass even for a channel that dropped the
    // final frame.
    EXPECT_FALSE(calls.back().empty()) << "the last frame has samples";
    EXPECT_FALSE(refill());
}

TEST_F(MusicChannelTest, LoopingStreamPlaysItsLastFrameThenStartsAgain) {
    for (size_t i = 0; i < calls.size(); ++i) {
        ASSERT_TRUE(refill(true)) << i;
        ASSERT_EQ(played(), calls[i]) << i;
    }
    ASSERT_TRUE(refill(true));
    // Only the size is compared. MP3 synthesis overlaps a frame with the one before it, so after a
    // wrap the samples may differ from those of a fresh start.
    EXPECT_EQ(played().size(), calls[0].size()) << "the first frame again";
}

TEST_F(MusicChannelTest, LengthLimitEndsOrLoopsAtTheFrameThatReachesIt) {
    const uint32_t firstThree = uint32_t(calls[0].size() + calls[1].size() + calls[2].size());
    // Both limits are reached by the third frame, one exactly and one with a byte to spare, while
    // the first two frames stay below them. Without loop the third refill ends the track; with
    // loop it plays that frame and sets the count back to 0.
    for (uint32_t limit : {firstThree, firstThree - 1}) {
        for (bool loop : {false, true}) {
            channel.restart(window);
            channel.setLengthLimit(limit);
            ASSERT_TRUE(refill(loop));
            ASSERT_TRUE(refill(loop));
            if (!loop) {
                EXPECT_FALSE(refill(loop)) << "the frame that reaches the limit is not played";
                continue;
            }
            ASSERT_TRUE(refill(loop));
            EXPECT_EQ(played(), calls[2]) << "played in full";
            EXPECT_EQ(channel.bytesPlayed(), 0u);
            ASSERT_TRUE(refill(loop));
            EXPECT_EQ(channel.bytesPlayed(), calls[0].size()) << "counted again from the first frame";
        }
    }
    // One byte above the three frames, the limit is not reached, so the third frame plays even
    // without loop and the count keeps its full value.
    channel.restart(window);
    channel.setLengthLimit(firstThree + 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(refill());
    EXPECT_EQ(channel.bytesPlayed(), firstThree) << "below the limit the track plays on";
}

// A start refused for the minimum age still sets the loop flag: the track then plays on past its end.
TEST_F(MusicChannelTest, RefusedStartSetsTheLoopFlag) {
    size_t bytes = 0;
    for (const auto& call : calls) bytes += call.size();
    for (bool loop : {false, true}) {
        AudioRig rig = AudioRig::mixingByHand();
        rig.output->addSource(channel);
        ASSERT_TRUE(rig.output->startChannel(channel, false, 0));
        // The clock has not moved since the first start, so the channel's age is 0, below the
        // minimum of 1, and the start is refused. Its loop argument is the only thing that differs
        // between the two passes.
        EXPECT_FALSE(rig.output->startChannel(channel, loop, 1));
        std::vector<uint8_t> block(rig.output->bufferBytes());
        // Mixes at least one block more than the whole track, so a channel without the loop flag
        // has met its end by the check below.
        for (size_t mixed = 0; mixed < bytes + block.size(); mixed += block.size())
            rig.output->mixBuffer(block);
        EXPECT_EQ(rig.output->playing(channel), loop) << loop;
        rig.output->close();
    }
}

} // namespace
} // namespace kax

namespace kax {
namespace {

// The whole chain on SDL's disk driver: the file holds exactly the effect's samples and then
// exactly the music's, each followed by silence.
TEST(SoundManager, HeadlessOutputPlaysEffectsAndMusicIntoTheDiskDriverFile) {
    TempDir dir;
    const std::string file = dir.path() + "/out.raw";
    FixtureArchive files({{"Uiii.mp3", "tone-gaps.mp3"}, {"Intro.mp3", "tone-stereo.mp3"}});
    const auto calls = decodeCalls(fixtureBytes("tone-stereo.mp3"), true, 22050);
    std::vector<uint8_t> effect, music;
    for (const auto& call : calls) music.insert(music.end(), call.begin(), call.end());
    const size_t lead =
        size_t(std::find_if(music.begin(), music.end(), [](uint8_t b) { return b != 0; }) - music.begin());
    // Leading zeros cannot be told from the silence the output puts before the track, so the
    // search begins at the first sounding frame. The mask rounds down to a whole 4-byte stereo
    // frame: a lead of 4610 becomes 4608.
    music.erase(music.begin(), music.begin() + std::ptrdiff_t(lead & ~size_t(3)));
    {
        AudioDriver use("disk", file);
        EffectSlot effects[SoundEffectCount];
        MusicChannel channels[SoundMusicCount];
        SoundOutput output; // destroyed first: its thread stops before the sources go
        ASSERT_TRUE(initSound(output, files.archive, SoundSettings{}, effects, channels));
        // Copied because the slot and its buffer go away with this block, while the file is
        // compared after it.
        effect.assign(effects[7].pcm.get(), effects[7].pcm.get() + effects[7].pcmBytes);
        ASSERT_TRUE(playEffect(output, effects, 7, false, 0));
        const size_t effectAt = waitForPlayed(file, effect, 0, 2 * 4408);
        ASSERT_NE(effectAt, std::string::npos);
        // The music starts only once the effect is found in the file, so the two are not mixed
        // together and each can be searched for as it was decoded.
        ASSERT_TRUE(startMusic(output, channels, 0));
        ASSERT_NE(waitForPlayed(file, music, effectAt + effect.size(), 2 * 4408), std::string::npos);
        output.close();
    }
    const std::vector<uint8_t> written = readFile(file);
    const auto effectAt = std::search(written.begin(), written.end(), effect.begin(), effect.end());
    ASSERT_NE(effectAt, written.end()) << "the effect's samples in order";
    EXPECT_TRUE(allZero(written.data(), size_t(effectAt - written.begin())));
    // The search starts behind the effect, so a match cannot overlap it and the gap computed below
    // cannot be negative.
    const auto musicAt =
        std::search(effectAt + std::ptrdiff_t(effect.size()), written.end(), music.begin(), music.end());
    ASSERT_NE(musicAt, written.end()) << "the track's samples in order";
    const size_t effectEnd = size_t(effectAt - written.begin()) + effect.size();
    const size_t musicStart = size_t(musicAt - written.begin()), musicEnd = musicStart + music.size();
    // Together with the check before the effect and the two matches, these two account for the
    // whole file: silence, effect, silence, music, silence.
    EXPECT_TRUE(allZero(written.data() + effectEnd, musicStart - effectEnd));
    EXPECT_TRUE(allZero(written.data() + musicEnd, written.size() - musicEnd));
}

} // namespace
} // namespace kax
