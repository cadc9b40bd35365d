// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game scene's rules over the game's own pictures: score and time bonuses, both weapons
// through the layers, the magazine, the countdown, scrolling, spawning, the word panel and the pause.

#include "game/GameScene.h"

#include "game/GameContent.h"
#include "game/GameRandom.h"
#include "game/ObjectTables.h"
#include "game/WordBoard.h"
#include "graphics/FontText.h"
#include "graphics/MaskTest.h"
#include "platform/system/WindowEvent.h"
#include "platform/window/VirtualKeys.h"
#include "settings/GameKeys.h"
#include "tests/game/GameFixture.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace kax {
namespace {

// These numbers are the indices by which GameServices::started looks up an effect's voices.
constexpr uint32_t EffectHit = 0, EffectReload = 3, EffectEmpty = 4, EffectSingleMiss = 6, EffectLetter = 7,
                   EffectCountdown = 8, EffectTimeBonus = 9;

class GameSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new test::GameServices(); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override {
        s.switcher.requests.clear();
        s.keyboard = KeyboardHook();
        s.controls = test::FakeRunControls();
        s.mouse.pointerX = 320;
        s.mouse.pointerY = 240;
        seedGameRandom(4242);
        scene.enter(SceneGame);
    }
    void TearDown() override { scene.leave(); }

    // An empty playfield at the start position.
    void clearObjects() {
        for (auto& layer : scene.layers()) layer.clear();
    }
    // A figure in its first state, added to a list of a layer.
    AnimatedObject& addFigure(uint32_t layer, bool front, const AnimatedDesc& desc, float x, float y) {
        // The path is 30000 px long, so a figure does not reach its end and vanish in the middle
        // of a test. It is static so that the points outlive this call.
        static constexpr PathPoint FarPath[] = {{0, 0}, {30000, 0}};
        auto figure = std::make_unique<AnimatedObject>(desc, FarPath, 2);
        figure->setState(0);
        // The place is set after setState, so that the figure stands where the test asked,
        // whatever entering the state does to its position.
        figure->x = x;
        figure->y = y;
        // The reference is taken before the pointer is moved away. It stays good while the list
        // grows, since the figure itself stays where it was allocated, but it dangles once the
        // figure is removed, for instance by clearObjects.
        AnimatedObject& added = *figure;
        (front ? scene.layers()[layer].front : scene.layers()[layer].behind).push_back(std::move(figure));
        return added;
    }
    // An opaque pixel of an object's frame, as an offset from its hot spot.
    Point opaqueOffset(const GameObject& object) const {
        FramePlacement placement;
        const ImageSlot* slot = nullptr;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a Point.
        EXPECT_TRUE(frameRect(scene.images(), object.desc->slot, object.frame, 0, 0, placement, &slot));
        // The frame was placed at (0, 0), so coordinates in this rectangle are already offsets
        // from the hot spot. Only the lower right quarter is searched, beginning at the middle; a
        // frame that is opaque only elsewhere ends in the failure below.
        const Rect& r = placement.rect;
        for (int32_t y = (r.top + r.bottom) / 2; y < r.bottom; ++y)
            for (int32_t x = (r.left + r.right) / 2; x < r.right; ++x)
                if (pointHitsFrame(*slot, placement, x, y)) return {x, y};
        ADD_FAILURE() << "no opaque pixel";
        return {};
    }
    // A screen point where layer 4's tiles stop shots, or where they do not.
    std::optional<Point> layer4Point(bool wall) const {
        // The tiles are placed at (0, 0) without the scroll position, which is right for this
        // layer alone: its offset is 0 at every scroll position, as the table in
        // OffsetsRunFromTheLeftToTheRightEdge shows for 1000 and 2560.
        const LayerDesc& desc = layerDescs[4];
        for (int32_t y = 200; y < 440; y += 3)
            for (int32_t x = 60; x < 580; x += 3) {
                bool hit = false;
                for (uint32_t i = 0; i < desc.tileCount && !hit; ++i) {
                    FramePlacement tile;
                    const ImageSlot* slot = nullptr;
                    hit = frameRect(scene.images(), desc.slot, desc.tiles[i], 0, 0, tile, &slot) &&
                          pointHitsFrame(*slot, tile, x, y);
                }
                // With wall set, one tile hit is enough, and the tile loop stops there. Without
                // it, the point counts only after every tile has been tried and missed.
                if (hit == wall) return Point{x, y};
            }
        // No point of the 3 px grid was of the wanted kind; the caller must check for this before
        // using the result.
        return std::nullopt;
    }
    void click(uint32_t button, int32_t x, int32_t y) {
        // The clock moves first, so that effects started by this click carry a time of their own.
        // `started` compares for equality and would otherwise also report those of the step
        // before.
        s.tick();
        scene.onMouseButton(button, true, x, y);
        scene.onMouseButton(button, false, x, y);
    }
    // Runs one frame in the order update, heads-up display, present. Because the clock moves
    // first, `started` afterwards tells only what began in this frame.
    void frame(uint32_t ms) {
        s.tick();
        scene.update(ms);
        scene.drawHud();
        s.display.display.present();
    }

    static inline test::GameServices* shared = nullptr;
    // Bound when the fixture is constructed, which googletest does after SetUpTestSuite, so
    // `shared` is set by then. It must stay declared before the scene, which is built from it.
    test::GameServices& s = *shared;
    GameScene scene{s.services};
};

// A layer's offset is the scroll position times the layer's own travel, divided by 2560. Layer 1
// travels 1760 px, so a scroll of 16 gives 11 and 1280 gives 880; layer 4 does not move at all.
TEST(GameLayersTest, OffsetsRunFromTheLeftToTheRightEdge) {
    struct Case {
        uint32_t layer, scroll, offset;
    } cases[] = {
        {0, 0, 0},       {1, 0, 0},       {2, 0, 0},    {0, 2560, 960}, {1, 2560, 1760},
        {2, 2560, 2560}, {3, 2560, 2560}, {4, 2560, 0}, {4, 1000, 0},   {0, 1280, 480},
        {1, 1280, 880},  {2, 1, 1},       {1, 16, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerOffset(layerDescs[c.layer], c.scroll), c.offset) << c.layer << " at " << c.scroll;
}

TEST_F(GameSceneTest, ExactScoresAddTimeAndPassingThemDoesNot) {
    struct Case {
        int32_t before, points, after;
        uint32_t bonusSeconds; // 0: none
    };
    // The bonus hangs on the exact score reached. 56 + 10 = 66 earns 20 s, while 60 + 10 = 70
    // passes over 66 and earns nothing. Coming down to it counts too: 80 - 14 = 66. A loss greater
    // than the score stops at 0, as with 5 - 14.
    for (const Case c :
         {Case{60, 10, 70, 0}, Case{56, 10, 66, 20}, Case{5, -14, 0, 0}, Case{656, 10, 666, 30},
          Case{1636, 30, 1666, 30}, Case{80, -14, 66, 20}, Case{0, -30, 0, 0}}) {
        scene.setScore(c.before);
        scene.setTimeLeft(40000);
        // Without this, a bonus sound from the case before would still count as started now, and a
        // case without a bonus would fail.
        s.tick();
        uint32_t bonus = 0;
        EXPECT_EQ(scene.addScore(c.points, bonus), c.bonusSeconds != 0) << c.before << " + " << c.points;
        EXPECT_EQ(scene.score(), c.after);
        EXPECT_EQ(scene.timeLeft(), 40000 + int32_t(c.bonusSeconds) * 1000);
        if (c.bonusSeconds != 0) {
            EXPECT_EQ(bonus, c.bonusSeconds);
        }
        EXPECT_EQ(s.started(EffectTimeBonus), c.bonusSeconds != 0);
    }
}

TEST_F(GameSceneTest, AHitScoresAndShowsItsPointsWhereItStruck) {
    struct Case {
        const AnimatedDesc* desc;
        int32_t before, after;
        const char* text;
        uint32_t sound;
    };
    // The text shows the points of the hit, not the change in score: at a score of 5 the penalty
    // takes only 5 but still reads -14.
    for (const Case c : {Case{&walkerDescs[WalkerMiddle], 56, 66, "10 + 20 Sec", EffectHit},
                         Case{&walkerDescs[WalkerMiddle], 60, 70, "10", EffectHit},
                         Case{&penaltyDescs[0], 5, 0, "-14", 5}}) {
        clearObjects();
        s.output.advanceClock(5000); // the hit sounds' voices are old enough to start again
        // Layer 4 does not scroll, so the figure's place in the layer is also its place on the
        // screen and the click needs no conversion.
        AnimatedObject& figure = addFigure(4, true, *c.desc, 300, 300);
        const Point at = opaqueOffset(figure);
        scene.setScore(c.before);
        click(0, 300 + at.x, 300 + at.y);
        EXPECT_EQ(scene.score(), c.after) << c.text;
        EXPECT_EQ(figure.state, 1u); // struck, or falling
        // The floating text goes into the list behind the figures. clearObjects emptied that list,
        // so the text must be its only entry.
        ASSERT_EQ(scene.layers()[4].behind.size(), 1u);
        const auto* text = dynamic_cast<const FloatingText*>(scene.layers()[4].behind[0].get());
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->text, c.text);
        EXPECT_EQ(text->x, float(300 + at.x));
        EXPECT_TRUE(s.started(c.sound));
        EXPECT_EQ(scene.ammo(), 4u);
        // The shot took one of five rounds. Filling up again lets the next case expect 4 as well.
        scene.setAmmo(5);
    }
}

TEST_F(GameSceneTest, AWallOfTheNearestLayerStopsASingleShotOverAFigure) {
    // Both rounds put the walker under the clicked point in the same way; only the tile in front
    // of it differs.
    for (const bool wall : {true, false}) {
        clearObjects();
        const std::optional<Point> point = layer4Point(wall);
        ASSERT_TRUE(point.has_value());
        // A walker of layer 3, whose world is moved by the scroll position, under the point.
        const int32_t offset = int32_t(scene.layers()[3].offset(uint32_t(scene.scroll())));
        AnimatedObject& walker = addFigure(3, false, walkerDescs[WalkerNear], 0, 0);
        const Point at = opaqueOffset(walker);
        // The layer is drawn shifted left by its offset, so the offset is added here. For a point
        // at x 100, an offset of 40 and an opaque pixel 7 px right of the hot spot, the walker
        // goes to 133, and 133 + 7 - 40 is 100 again.
        walker.x = float(point->x + offset - at.x);
        walker.y = float(point->y - at.y);
        click(0, point->x, point->y);
        EXPECT_EQ(walker.state, wall ? uint32_t(WalkerWalking) : uint32_t(WalkerStruck)) << wall;
        EXPECT_EQ(scene.score(), wall ? 0 : 1);
        EXPECT_EQ(s.started(EffectSingleMiss), wall);
        scene.setScore(0);
    }
}

TEST_F(GameSceneTest, TheEmptyMagazineInBothWeapons) {
    struct Case {
        bool area;
        uint32_t ammo, button;
        uint32_t ammoAfter;
        std::optional<uint32_t> sound;
    };
    // Buttons 1 and 2 refill an empty magazine of the single weapon to 5 at once. With the area
    // weapon, the click sounds the reload but the count is still 0 right after it. A magazine that
    // is not empty ignores the reload button.
    for (const Case c : {Case{false, 0, 0, 0, EffectEmpty}, Case{false, 0, 1, 5, EffectReload},
                         Case{false, 0, 2, 5, EffectReload}, Case{true, 0, 1, 0, EffectReload},
                         Case{false, 3, 1, 3, std::nullopt}, Case{true, 2, 0, 2, std::nullopt}}) {
        clearObjects();
        scene.setAreaWeapon(c.area);
        scene.setAmmo(c.ammo);
        click(c.button, 320, 100);
        EXPECT_EQ(scene.ammo(), c.ammoAfter) << c.area << " " << c.ammo << " " << c.button;
        // An empty optional is unequal to any value, so std::nullopt demands that neither of the
        // two effects started.
        for (uint32_t effect : {EffectEmpty, EffectReload})
            EXPECT_EQ(s.started(effect), c.sound == effect) << c.area << " " << c.ammo << " " << c.button;
        EXPECT_EQ(scene.score(), 0);
    }
}

TEST_F(GameSceneTest, TheCountdownSpeaksOncePerSecondOfTheLastFive) {
    clearObjects();
    // Starting at an odd number in steps of 2 ms, the time never lands on a full second. Each
    // announcement is due in the first frame below one, so 5001 gives 4999 first, and nothing is
    // spoken when the time runs out.
    scene.setTimeLeft(5001);
    std::vector<int32_t> spokenAt;
    while (scene.timeLeft() > 0) {
        frame(2);
        if (s.started(EffectCountdown)) spokenAt.push_back(scene.timeLeft());
    }
    EXPECT_EQ(spokenAt, (std::vector<int32_t>{4999, 3999, 2999, 1999, 999}));
    // A time bonus starts the announcement afresh.
    scene.setTimeLeft(4500);
    scene.setScore(56);
    frame(2);
    uint32_t bonus = 0;
    scene.addScore(10, bonus);
    // This overrides the 20 s that the bonus for reaching 66 added. The next frame ends at 4598,
    // in the same second as the 4498 of the frame before the bonus, so it speaks only because the
    // bonus made the countdown forget that second.
    scene.setTimeLeft(4600);
    frame(2);
    EXPECT_TRUE(s.started(EffectCountdown));
}

TEST_F(GameSceneTest, ScrollingByKeysAndAtTheScreenEdges) {
    struct Case {
        int32_t pointerX;
        uint8_t key; // held
        float perMs;
    };
    // The speed grows by 0.008 px/ms for each pixel into a strip, from 0.3 at its inner edge: x
    // 639 is 49 px beyond 590, so 0.3 + 49 * 0.008 = 0.692. A held key adds 0.5 in its direction,
    // so x 0 with the right key gives -0.7 + 0.5 = -0.2.
    for (const Case c : {Case{0, 0, -0.7f}, Case{50, 0, -0.3f}, Case{51, 0, 0}, Case{320, 0, 0},
                         Case{589, 0, 0}, Case{590, 0, 0.3f}, Case{639, 0, 0.692f}, Case{320, VkLeft, -0.5f},
                         Case{320, VkRight, 0.5f}, Case{0, VkRight, -0.2f}}) {
        // Far enough from both ends that the 7 px of the fastest case are not cut off.
        scene.setScroll(1000);
        s.mouse.pointerX = c.pointerX;
        s.keyboard = KeyboardHook();
        if (c.key != 0) s.keyboard.setKey(c.key, true);
        frame(10);
        EXPECT_NEAR(scene.scroll() - 1000, c.perMs * 10, 1e-3) << c.pointerX << " " << int(c.key);
    }
    // At -0.7 px/ms, 10 ms would lead to 3 - 7 = -4, which is held at 0.
    scene.setScroll(3);
    s.keyboard = KeyboardHook();
    s.mouse.pointerX = 0;
    frame(10);
    EXPECT_EQ(scene.scroll(), 0.0f); // held at the ends
}

// The game keys are whatever the settings hold: the default keys then do nothing.
TEST_F(GameSceneTest, TheChosenGameKeysScrollAndSwitchTheWeapon) {
    // The settings belong to the services shared by the suite. The keys are put back from here at
    // the end, because other tests scroll with the default ones.
    const Settings defaults;
    s.settings.gameKeys = {'W', 'A', 'D'};
    for (const auto& [key, scrollPerMs] :
         {std::pair{uint8_t('A'), -0.5f}, std::pair{uint8_t('D'), 0.5f}, std::pair{uint8_t(VkLeft), 0.0f}}) {
        scene.setScroll(1000);
        s.mouse.pointerX = 320;
        s.keyboard = KeyboardHook();
        s.keyboard.setKey(key, true);
        frame(10);
        EXPECT_NEAR(scene.scroll() - 1000, scrollPerMs * 10, 1e-3) << int(key);
    }
    // The weapon switches on the release of its key, which is why `false` is passed in both calls.
    scene.onKey(VkSpace, false);
    EXPECT_FALSE(scene.areaWeapon());
    scene.onKey('W', false);
    EXPECT_TRUE(scene.areaWeapon());
    s.settings.gameKeys = defaults.gameKeys;
    s.keyboard = KeyboardHook();
}

TEST_F(GameSceneTest, EverySpawnSlotFiresInTheFirstFrame) {
    EXPECT_EQ(scene.spawnCounts(), (SpawnCounts{20, 1, 1, 1, 0}));
    frame(16);
    EXPECT_EQ(scene.spawnCounts(), (SpawnCounts{21, 1, 1, 1, 1})); // the characters are not doubled
    EXPECT_TRUE(s.started(EffectLetter));
    // The letter slot fires again after 20 seconds; the first letter is gone by then.
    for (int i = 0; i < 1249; ++i) frame(16);
    EXPECT_EQ(scene.spawnCounts()[4], 0u);
    // The slot first fired in the frame ending at 16 ms, so its 20 s are over at 20016 ms, which
    // is 1251 frames of 16 ms. After 1250 frames it must still be silent.
    frame(16);
    EXPECT_EQ(scene.spawnCounts()[4], 1u);
}

TEST_F(GameSceneTest, ACaughtLetterShowsItsWordInThePanel) {
    clearObjects();
    auto letter = std::make_unique<LetterObject>(letterDescs[2]); // a bad word: catching it gives points
    // State 1 is the wait after landing, so the letter can be placed by hand and caught without
    // letting it fall in first.
    letter->setState(1);
    letter->x = 320;
    letter->y = 200;
    // Worked out before the letter is moved into the layer, since the local pointer is empty
    // afterwards.
    const Point at = opaqueOffset(*letter);
    scene.layers()[4].front.push_back(std::move(letter));
    // Letters refuse the single shot, so only this weapon can catch one.
    scene.setAreaWeapon(true);
    click(0, 320 + at.x, 200 + at.y);
    EXPECT_EQ(scene.score(), 30);
    EXPECT_EQ(scene.panelState(), 0);
    EXPECT_NE(std::strlen(scene.word()), 0u);
    // 40 frames of 16 ms are 640 ms, or 51.2 px at the panel's speed, a little more than the 47 px
    // it needs.
    for (int i = 0; i < 40; ++i) frame(16);
    EXPECT_EQ(scene.panelState(), 1); // up after 47 px at 0.08 px/ms
    scene.showWord("Ferien", false);  // a new word starts from the bottom again
    EXPECT_EQ(scene.panelState(), 0);
}

// A word wider than the board goes up in the smaller size of its font.
TEST_F(GameSceneTest, AWordTooWideForTheBoardTakesTheSmallerFont) {
    const struct {
        const char* word;
        bool bad;
        uint32_t font;
    } cases[] = {{"Stau", true, GameSlotWordBad},
                 {"Ferien", false, GameSlotWordGood},
                 {"Kaugummi am Schuh", true, GameSlotWordBadSmall},
                 {"Elderflower cordial", false, GameSlotWordGoodSmall}};
    for (const auto& c : cases) {
        scene.showWord(c.word, c.bad);
        EXPECT_EQ(scene.panelFont(), c.font) << c.word;
        const FontView font = FontView::of(scene.images().slot(c.font));
        EXPECT_TRUE(fitsWordBoard(font, c.word)) << c.word;
        EXPECT_LE(std::abs(2 * 324 - (2 * scene.panelX() + int32_t(textWidth(font, c.word, 32)))), 1)
            << c.word;
    }
}

// With captions on, the countdown and the time bonus write their words on the board, but never over
// a caught letter's word.
TEST_F(GameSceneTest, CaptionsWriteTheSpokenWordsOnTheBoardWhenOn) {
    clearObjects();
    for (bool on : {false, true}) {
        s.settings.captions = on;
        scene.startGame();
        clearObjects();
        scene.setTimeLeft(5001);
        frame(2);
        EXPECT_EQ(scene.panelState(), on ? 0 : 3) << on;
        if (on) {
            EXPECT_STREQ(scene.word(), "Schnell!");
        }
        for (int i = 0; i < 200; ++i) frame(16); // the next seconds keep it up
        if (on) {
            EXPECT_EQ(scene.panelState(), 1);
        }
    }
    scene.startGame();
    clearObjects();
    scene.showWord("Ferien", false);
    scene.setScore(56);
    uint32_t bonus = 0;
    scene.addScore(10, bonus);
    EXPECT_EQ(bonus, 20u);
    EXPECT_STREQ(scene.word(), "Ferien");
    for (int i = 0; i < 500; ++i) frame(16); // the word has gone down again
    EXPECT_EQ(scene.panelState(), 3);
    scene.setScore(656);
    scene.addScore(10, bonus);
    EXPECT_STREQ(scene.word(), "Zeitbonus!");
    s.settings.captions = false;
}

TEST_F(GameSceneTest, EscapeLeavesForTheHub) {
    scene.onKey(VkEscape, true);
    EXPECT_TRUE(s.switcher.requests.empty()); // releases act
    scene.onKey(VkEscape, false);
    EXPECT_EQ(s.switcher.requests, std::vector<SceneState>{SceneHighscore});
}

// Everything the game shows and counts, to compare two runs.
struct Snapshot {
    int32_t score, timeLeft;
    float scroll;
    SpawnCounts counts;
    std::vector<float> places;
    std::vector<uint8_t> pixels;
    // The default comparison goes member by member and compares floats exactly. That suits two
    // runs made of the same seed and the same frames, which must not differ even in rounding.
    bool operator==(const Snapshot&) const = default;
};

TEST_F(GameSceneTest, APauseFreezesEverythingForAnyLength) {
    auto snapshot = [&] {
        Snapshot shot{scene.score(), scene.timeLeft(), scene.scroll(), scene.spawnCounts(), {}, {}};
        for (auto& layer : scene.layers())
            for (auto* list : {&layer.behind, &layer.front})
                for (auto& object : *list)
                    shot.places.insert(shot.places.end(), {object->x, object->y, float(object->frame)});
        const Surface& back = *s.display.display.back;
        const uint8_t* pixels = back.pixels();
        // Whole rows are copied by pitch, so any bytes past the visible width are compared too.
        shot.pixels.assign(pixels, pixels + size_t(back.pitch()) * back.height());
        return shot;
    };
    auto play = [&](std::optional<std::pair<int, uint32_t>> pause) {
        // Each run starts from the same seed and a new game, so the pause is the only thing that
        // can make two snapshots differ.
        seedGameRandom(777);
        scene.startGame();
        for (int i = 0; i < 50; ++i) frame(16);
        // A shot just before the pause leaves its effects under way, so the pause has to hold them
        // as well.
        click(0, 200, 300);
        if (pause) {
            scene.onKey(VkPause, false);
            EXPECT_EQ(s.output.pauseCount(), 1u);
            s.mouse.pointerX = 0; // would scroll
            s.keyboard.setKey(VkLeft, true);
            for (int i = 0; i < pause->first; ++i) {
                frame(pause->second);
                // Clicks during the pause must be ignored; a shot that was taken would change the
                // rounds, the score or the objects.
                click(0, 320, 240);
            }
            // Key and pointer go back before the pause ends, as the frames after it would
            // otherwise scroll and spoil the comparison.
            s.keyboard.setKey(VkLeft, false);
            s.mouse.pointerX = 320;
            scene.onKey(VkPause, false);
            EXPECT_EQ(s.output.pauseCount(), 0u);
        }
        for (int i = 0; i < 50; ++i) frame(16);
        return snapshot();
    };
    const Snapshot unpaused = play(std::nullopt);
    // The pauses last 1 ms, 3.2 s and 50 minutes of frame time, so even a small leak of paused
    // time into the game would add up.
    for (const auto& pause : {std::pair<int, uint32_t>{1, 1}, {200, 16}, {30, 100000}}) {
        const Snapshot paused = play(pause);
        EXPECT_TRUE(paused == unpaused) << pause.first << " frames of " << pause.second << " ms";
    }
}

// A key pressed and let go, as the window sends it.
void tap(GameScene& scene, KeyboardHook& keyboard, uint8_t vk) {
    scene.onKey(vk, true);
    keyboard.setKey(vk, true);
    scene.onKey(vk, false);
    keyboard.setKey(vk, false);
}

TEST_F(GameSceneTest, ThePauseShowsItsPanelAndResumeGoesOnWhereTheTimerStopped) {
    for (int i = 0; i < 10; ++i) frame(100);
    const int32_t left = scene.timeLeft();
    tap(scene, s.keyboard, 'P');
    ASSERT_TRUE(scene.paused());
    EXPECT_EQ(scene.pointerFrame(320, 240), PointerFrameArrow);
    for (int i = 0; i < 20; ++i) frame(1000);
    EXPECT_EQ(scene.timeLeft(), left);
    // Enter takes the panel's first choice, resume; its release does not reach the game.
    tap(scene, s.keyboard, VkReturn);
    EXPECT_FALSE(scene.paused());
    frame(250);
    EXPECT_EQ(scene.timeLeft(), left - 250);

    // The weapon key resumes from the panel without switching the weapon.
    s.settings.gameKeys[GameKeySwitchWeapon] = VkSpace;
    tap(scene, s.keyboard, VkPause);
    tap(scene, s.keyboard, VkSpace);
    EXPECT_FALSE(scene.paused());
    EXPECT_FALSE(scene.areaWeapon());
}

TEST_F(GameSceneTest, FromThePauseTheOptionsOpenAndEscapeClosesThemButLeavesThePanel) {
    tap(scene, s.keyboard, VkPause);
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkReturn);
    ASSERT_TRUE(scene.optionsOpen());
    // The window mode changes at once; the board is stored when it closes.
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkRight);
    EXPECT_FALSE(s.controls.fullScreenOn);
    tap(scene, s.keyboard, VkEscape);
    EXPECT_FALSE(scene.optionsOpen());
    EXPECT_TRUE(scene.paused());
    EXPECT_TRUE(s.switcher.requests.empty());
    EXPECT_EQ(loadSettings(s.store).fullScreen, 0u);
    // Escape on the panel leaves for the hub at once, as in the game.
    tap(scene, s.keyboard, VkEscape);
    EXPECT_EQ(s.switcher.requests, std::vector<SceneState>{SceneHighscore});
}

// Alt+Enter while the board is open (the loop switches the mode, the scene never sees the keys):
// the board shows the mode the run is in and stores it as the player's last choice.
TEST_F(GameSceneTest, TheOptionsFollowAltEnterAndStoreTheModeThePlayerEndedIn) {
    tap(scene, s.keyboard, VkPause);
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkReturn);
    ASSERT_TRUE(scene.optionsOpen());
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkDown);
    tap(scene, s.keyboard, VkRight); // "Fenster"
    ASSERT_FALSE(s.controls.fullScreenOn);
    s.controls.fullScreenOn = true; // Alt+Enter
    scene.update(16);
    EXPECT_EQ(scene.optionsBoard().valueText(OptionRowScreen), "Vollbild");
    tap(scene, s.keyboard, VkEscape);
    EXPECT_EQ(loadSettings(s.store).fullScreen, 1u);

    // Reopened, and Alt+Enter just before it closes, with no frame between.
    tap(scene, s.keyboard, VkReturn);
    ASSERT_TRUE(scene.optionsOpen());
    scene.update(16);
    EXPECT_EQ(scene.optionsBoard().valueText(OptionRowScreen), "Vollbild");
    s.controls.fullScreenOn = false;
    tap(scene, s.keyboard, VkEscape);
    EXPECT_EQ(loadSettings(s.store).fullScreen, 0u);
    EXPECT_EQ(s.controls.fullScreenChanges, 1); // only the board's own choice switched the run
}

TEST_F(GameSceneTest, ThePadWorksThePanelAndClicksChoose) {
    scene.onKey(VkPause, false);
    EXPECT_TRUE(scene.onPadButton(PadButtonDown, true));
    EXPECT_TRUE(scene.onPadButton(PadButtonDown, true));
    EXPECT_EQ(scene.pausePanel().chosen(), PauseToHub);
    EXPECT_TRUE(scene.onPadButton(PadButtonA, true));
    EXPECT_EQ(s.switcher.requests, std::vector<SceneState>{SceneHighscore});

    scene.startGame();
    EXPECT_FALSE(scene.onPadButton(PadButtonA, true)); // playing, A shoots
    scene.onKey(VkPause, false);
    click(0, PausePanel::ButtonLeft + 20, PausePanel::buttonTop(PauseResume) + 10);
    EXPECT_FALSE(scene.paused());
    EXPECT_EQ(scene.ammo(), GameScene::MagazineSize); // the click shot nothing
}

} // namespace
} // namespace kax
