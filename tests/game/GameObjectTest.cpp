// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The objects of the game: paths, moves, alternate frames, the penalty characters' cycle, the
// letters, the floating texts, and the factory tables made from the paths file.

#include "game/GameObject.h"

#include "game/GameRandom.h"
#include "game/ObjectTables.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

class WordCatcher final : public ObjectHost {
public:
    void showWord(const char* word, bool isBad) override {
        shown = word;
        bad = isBad;
    }
    std::string shown;
    bool bad = false;
};

// Updates in frames of ms until the object leaves its state or dies; the number of frames.
template <class Object>
int updateUntilStateChanges(Object& object, uint32_t ms, int maxFrames = 100000) {
    // The starting state is read before the first update, and the returned count includes the
    // frame in which the change shows: a 10 s wait in frames of 10 ms gives 1000.
    const uint32_t state = object.state;
    for (int i = 1; i <= maxFrames; ++i) {
        object.update(ms);
        if (object.state != state || object.dead()) return i;
    }
    // Neither a change nor a death came within maxFrames. Callers that drop the result rely on
    // their own state check afterwards to notice this.
    return -1;
}

TEST(GameObjects, AWalkerAtTheEndOfItsPathVanishesInThatFrameAndItsSlotCountDrops) {
    seedGameRandom(7);
    static constexpr PathPoint Path[] = {{0, 100}, {10, 100}}; // 10 px at 50 px/s: 200 ms
    GameLayer layer;
    layer.reset(layerDescs[2]);
    auto walker = std::make_unique<AnimatedObject>(walkerDescs[WalkerMiddle], Path, 2);
    walker->setState(WalkerWalking);
    layer.behind.push_back(std::move(walker));
    // The count for slot 0 is 3 although the layer holds one walker, which shows that a removal
    // takes one off the count and that the count is not made anew from the list.
    SpawnCounts counts = {3, 0, 0, 0, 0};
    // 199 ms at 50 px/s is 9.95 px, just short of the end, so the walker and its count must both
    // still be there; the next millisecond completes the 10 px.
    updateLayerObjects(layer, 199, counts);
    EXPECT_EQ(layer.behind.size(), 1u);
    EXPECT_EQ(counts[0], 3u);
    updateLayerObjects(layer, 1, counts);
    EXPECT_TRUE(layer.behind.empty());
    EXPECT_EQ(counts[0], 2u);
}

TEST(GameObjects, APathStepPassesSeveralPointsInOneUpdate) {
    seedGameRandom(7);
    static constexpr PathPoint Path[] = {{0, 0}, {2, 0}, {4, 0}, {4, 100}};
    AnimatedObject walker(walkerDescs[WalkerFar], Path, 4);
    walker.setState(WalkerWalking);
    walker.update(100); // 5 px: through (2, 0) and (4, 0), one pixel towards (4, 100)
    EXPECT_FLOAT_EQ(walker.x, 4.0f);
    EXPECT_FLOAT_EQ(walker.y, 1.0f);
    // 3 is the index of (4, 100), the point still ahead after the two that were passed in this one
    // update.
    EXPECT_EQ(int(walker.progress), 3);
}

TEST(GameObjects, DownMovesEndExactlyAtTheirDistanceWhateverTheFrames) {
    // Frames from 1 to 250 ms would overshoot the end by different amounts if the last step were
    // not cut to the distance left. That is why y is compared exactly below: 425 + 200 = 625 for
    // every frame length.
    for (uint32_t ms : {1u, 3u, 7u, 16u, 33u, 250u}) {
        seedGameRandom(ms);
        const PathPoint place = {681, 425};
        AnimatedObject character(penaltyDescs[1], &place, 1);
        character.setState(PenaltyWaiting);
        character.setState(PenaltyFallingSingle); // 200 px
        ASSERT_GT(updateUntilStateChanges(character, ms), 0);
        EXPECT_EQ(character.state, PenaltyDown) << ms;
        EXPECT_EQ(character.y, 625.0f) << ms;
    }
}

TEST(GameObjects, AlternateFramesStartAsOftenAsTheirChanceSays) {
    const uint8_t frames[1] = {1}, alternate[2] = {2, 3};
    struct Case {
        uint8_t chance;
        double expected;
    };
    // A chance of c comes out as (c + 1) / 256, so 32 gives 33/256, about 0.129. Zero is a case of
    // its own and means no alternate at all, not 1/256.
    for (const Case c : {Case{32, 33.0 / 256}, Case{16, 17.0 / 256}, Case{0, 0.0}}) {
        const AnimState states[1] = {
            {MotionWait, 0, frames, 1, 10, 10, MotionWaitForever, 0, 1, alternate, 2, c.chance}};
        const AnimatedDesc desc = {{0, 5, 4, 1, 0, 0, 0, 10, 10}, states, 0, 0};
        const PathPoint place = {0, 0};
        AnimatedObject object(desc, &place, 1);
        seedGameRandom(12345);
        object.setState(0);
        int passes = 0, alternates = 0;
        for (int i = 0; i < 40000; ++i) {
            // Setting the same frame again makes a new draw between it and its alternates, so
            // 40000 passes need no time to go by.
            object.setFrame(0);
            ++passes;
            alternates += object.alternate;
        }
        // At 40000 passes the share for chance 32 has a standard deviation of about 0.0017, so
        // 0.006 leaves more than three of them. The fixed seed makes the result the same in each
        // run.
        EXPECT_NEAR(double(alternates) / passes, c.expected, 0.006) << int(c.chance);
        // The tolerance above would let 240 alternates in 40000 passes through, so a chance of
        // zero is checked exactly as well.
        if (c.chance == 0) {
            EXPECT_EQ(alternates, 0);
        }
    }
}

TEST(GameObjects, APenaltyCharacterSinksWaitsTenSecondsAndRisesNeverDeleted) {
    WordCatcher host;
    // The two weapons start different falls, but both must end 200 px down and go through the same
    // wait and rise.
    for (const bool single : {true, false}) {
        seedGameRandom(99);
        const PathPoint place = {1280, 324};
        AnimatedObject character(penaltyDescs[0], &place, 1);
        character.setState(PenaltyWaiting);
        EXPECT_TRUE(single ? character.onSingleShot(host) : character.onAreaShot(host));
        EXPECT_EQ(character.state, single ? PenaltyFallingSingle : PenaltyFallingArea);
        EXPECT_FALSE(character.onSingleShot(host)); // only in state 0 can it be hit
        EXPECT_FALSE(character.onAreaShot(host));
        updateUntilStateChanges(character, 16);
        EXPECT_EQ(character.state, PenaltyDown);
        EXPECT_EQ(updateUntilStateChanges(character, 10), 1000); // 10 s
        EXPECT_EQ(character.state, PenaltyRising);
        // The frame that ends the wait only changes the state. The character is still at the
        // bottom, 524, and the way back up begins with the next update.
        EXPECT_EQ(character.y, 324.0f + 200);
        updateUntilStateChanges(character, 16);
        EXPECT_EQ(character.state, PenaltyWaiting);
        EXPECT_EQ(character.y, 324.0f);
        EXPECT_FALSE(character.dead());
        EXPECT_TRUE(character.onSingleShot(host)); // back in state 0
    }
}

TEST(GameObjects, ALetterFallsInWaitsAndRisesOutAndIsCaughtOnlyOnce) {
    seedGameRandom(5);
    WordCatcher host;
    LetterObject letter(letterDescs[7]); // a good word: catching it costs points
    letter.setState(0);
    EXPECT_EQ(letter.y, -260.0f);
    updateUntilStateChanges(letter, 16);
    EXPECT_EQ(letter.y, 0.0f); // landed exactly
    EXPECT_EQ(letter.state, 1u);
    EXPECT_EQ(updateUntilStateChanges(letter, 10), 500); // 5 s
    EXPECT_EQ(letter.state, 2u);
    // This takes the letter a little way into its slow rise, so the catch below is tried while it
    // moves and not while it waits.
    letter.update(100);
    // A letter refuses the single shot and stays as it is, so the area shot that follows can still
    // catch it in state 2.
    EXPECT_FALSE(letter.onSingleShot(host));
    EXPECT_TRUE(letter.onAreaShot(host));
    EXPECT_EQ(letter.state, 3u);
    EXPECT_FALSE(host.bad);
    bool known = false;
    // Which word of the entry is shown is drawn at random, so the whole German list is searched.
    // This relies on German being the current language, which is why the next test sets it back
    // when it ends.
    for (uint32_t i = 0; i < WordTableLetters[7].count; ++i)
        known |= host.shown == WordTableLetters[7].words[LanguageGerman][i];
    EXPECT_TRUE(known) << host.shown;
    host.shown.clear();
    EXPECT_FALSE(letter.onAreaShot(host)); // refuses in the fast rise
    EXPECT_TRUE(host.shown.empty());
    updateUntilStateChanges(letter, 16);
    EXPECT_TRUE(letter.dead());
}

TEST(GameObjects, ACaughtLetterShowsAWordOfTheCurrentLanguage) {
    for (Language language : {LanguageGerman, LanguageEnglish}) {
        setCurrentLanguage(language);
        seedGameRandom(5);
        WordCatcher host;
        LetterObject letter(letterDescs[2]);
        letter.setState(1);
        EXPECT_TRUE(letter.onAreaShot(host));
        const LetterWords& words = WordTableLetters[2];
        // The end pointer of the word list stands for "not found"; the lookup goes through the
        // list of the language set above, so a word of the other language fails.
        EXPECT_NE(std::find(words.words[language], words.words[language] + words.count, host.shown),
                  words.words[language] + words.count)
            << host.shown;
    }
    // The language is shared by the whole program, so leaving English set would change what later
    // tests read.
    setCurrentLanguage(LanguageGerman);
}

TEST(GameObjects, AFloatingTextRisesAndDiesAtTheTop) {
    // The text lives for 200 ms. At the 0.05 px/ms behind the 9.95 px below, that is a rise of 10
    // px from y 30.
    FloatingText text(100, 30, "10 + 20 Sec");
    EXPECT_STREQ(text.text, "10 + 20 Sec");
    text.update(199); // 9.95 px
    EXPECT_FALSE(text.dead());
    text.update(1);
    EXPECT_TRUE(text.dead());
    EXPECT_EQ(text.desc->spawnType, ObjectUncounted);
}

// The factory tables hold the paths file's points, as the layer pictures were drawn around them.
TEST(GameObjects, FactoryTablesHoldThePathsOfThePathsFile) {
    struct Case {
        uint32_t layer, entry, spawnType, points;
        PathPoint first, last;
    };
    // Each row gives layer, entry, spawn type, number of points, and first and last point. Rows
    // such as 1/0 and 1/1 are one route walked in both directions, so their ends are swapped.
    // Entry 0 of layer 3 is left out because it makes the letters, which are checked after the
    // loop.
    const Case cases[] = {
        {1, 0, 0, 27, {-20, 212}, {2420, 244}}, {1, 1, 0, 27, {2420, 244}, {-20, 212}},
        {1, 2, 0, 5, {182, 182}, {207, 181}},   {1, 3, 0, 4, {650, 104}, {650, 102}},
        {1, 4, 0, 7, {985, 251}, {1043, 125}},  {1, 5, 0, 6, {1504, 118}, {1741, 105}},
        {1, 6, 0, 9, {1944, 171}, {2090, 83}},  {2, 0, 0, 3, {20, 93}, {470, 88}},
        {2, 1, 0, 3, {4, 272}, {480, 288}},     {2, 2, 0, 20, {474, 340}, {3232, 288}},
        {2, 3, 0, 20, {3232, 288}, {474, 340}}, {2, 4, 0, 9, {1799, 167}, {1801, 171}},
        {2, 5, 0, 3, {2846, 218}, {2940, 206}}, {2, 6, 1, 1, {1280, 324}, {1280, 324}},
        {2, 7, 2, 1, {681, 425}, {681, 425}},   {2, 8, 3, 1, {2197, 392}, {2197, 392}},
        {3, 1, 0, 2, {0, 420}, {3200, 420}},    {3, 2, 0, 2, {3200, 420}, {0, 420}},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.entry, objectFactories[c.layer].count);
        const ObjectFactory& f = objectFactories[c.layer].entries[c.entry];
        EXPECT_EQ(f.spawnType, c.spawnType) << c.layer << "/" << c.entry;
        // This has to stop the test on a mismatch, because the last point is read below at the
        // expected length and not at the table's own.
        ASSERT_EQ(f.pathLength, c.points) << c.layer << "/" << c.entry;
        EXPECT_EQ(f.path[0].x, c.first.x);
        EXPECT_EQ(f.path[0].y, c.first.y);
        EXPECT_EQ(f.path[c.points - 1].x, c.last.x);
        EXPECT_EQ(f.path[c.points - 1].y, c.last.y);
    }
    EXPECT_EQ(objectFactories[3].entries[0].spawnType, 4u); // the letters
    EXPECT_EQ(penaltyDescs[0].inFront, 0);
    EXPECT_EQ(penaltyDescs[1].inFront, 1);
}

} // namespace
} // namespace kax
