// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The opening and closing pictures: their times, the frame in which the time runs out, keys and
// clicks, the closing picture's links and pointer, and the reload after the display lost them.

#include "intro/IntroScene.h"

#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// The link opener is a plain function with no state of its own, so the targets go here. The
// fixture's constructor empties the list, which keeps one test's links out of the next.
std::vector<std::string> opened;
bool recordLink(const std::string& target) {
    opened.push_back(target);
    return true;
}

// Tests drive the scene directly and read the results from the back surface, the recorded links
// and the switcher's requests. The constructor takes the archive's files so that a derived fixture
// can leave some out.
class IntroSceneTest : public ::testing::Test {
protected:
    explicit IntroSceneTest(test::ArchiveFiles files = test::sceneArchiveFiles("r")) : env(files) {
        opened.clear();
        scene.setLinkOpener(recordLink);
    }
    // A fatal failure in SetUp keeps the test body from running on a screen that could not be
    // made.
    void SetUp() override { ASSERT_TRUE(env.screen.ok); }

    // The splash colour as a picture pixel of the test screen, so it can be compared directly with
    // backPixel.
    uint32_t splash(bool closing) const { return env.picturePixelOf(test::splashColour(closing)); }
    // Blanking the back surface before an update proves that a colour found afterwards was drawn
    // by that update and is not left from an earlier one.
    void clearBack() { env.screen.display.back->fill({0, 0, 640, 480}, 0); }

    // The order matters: scene is built from env.services, so env must be constructed first and
    // destroyed last.
    test::SceneServices env;
    IntroScene scene{env.services};
};

TEST_F(IntroSceneTest, EachPictureShowsForItsTimeAndTheLastFrameDrawsNothing) {
    for (bool closing : {false, true}) {
        scene.enter(closing ? SceneOutro : SceneIntro);
        const uint32_t ms = closing ? 12000 : 10000;
        clearBack();
        // One millisecond short of the time the picture is still drawn. The next update brings the
        // sum to exactly 10000 or 12000, which already counts as run out.
        scene.update(ms - 1);
        EXPECT_FALSE(scene.sequenceDone());
        EXPECT_EQ(env.backPixel(320, 240), splash(closing));
        clearBack();
        scene.update(1);
        EXPECT_TRUE(scene.sequenceDone()) << closing;
        EXPECT_EQ(env.backPixel(320, 240), 0u) << "the frame the time ran out in drew the picture";
        scene.leave();
    }
}

// The game decodes its opening picture while its window is being made; an enter for the other
// sequence decodes its own.
TEST_F(IntroSceneTest, APicturePreparedAheadShowsAtTheEnterItWasPreparedFor) {
    for (bool closing : {false, true}) {
        // In the second round the prepared opening picture does not match the sequence entered, so
        // the closing one must be shown instead.
        scene.prepare(SceneIntro);
        scene.enter(closing ? SceneOutro : SceneIntro);
        EXPECT_TRUE(scene.pictureLoaded());
        clearBack();
        scene.update(16);
        EXPECT_EQ(env.backPixel(320, 240), splash(closing)) << closing;
        scene.leave();
    }
}

TEST_F(IntroSceneTest, AKeyEndsEitherPictureAndAClickEndsOnlyTheOpeningOne) {
    scene.enter(SceneIntro);
    // The false in these two calls is a release. It must not end the picture, as a key or button
    // held since before the scene would otherwise skip it.
    scene.onKey('A', false);
    EXPECT_FALSE(scene.sequenceDone());
    scene.onMouseButton(1, false, 10, 10);
    EXPECT_FALSE(scene.sequenceDone());
    scene.onMouseButton(1, true, 10, 10); // any button, anywhere
    EXPECT_TRUE(scene.sequenceDone());

    // Entering again clears the finished state that the click above left behind.
    scene.enter(SceneOutro);
    EXPECT_FALSE(scene.sequenceDone());
    scene.onMouseButton(0, true, 320, 100); // outside every link
    EXPECT_FALSE(scene.sequenceDone());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(env.switcher.requests.empty());
    scene.onKey('A', true);
    EXPECT_TRUE(scene.sequenceDone());
}

TEST_F(IntroSceneTest, ALinkOpensItsTargetAndQuitsAtOnce) {
    env.settings.moreGamesLink = "https://example.org/more";
    scene.enter(SceneOutro);
    struct Hit {
        int32_t x, y;
        int32_t link; // -1: none
    };
    // The right and bottom edges are exclusive: link 1 is hit at x 619 and y 474, but not at 620.
    // The left edge is inclusive, so 530 hits and 529 misses.
    for (auto [x, y, link] : {Hit{530, 400, 1}, Hit{619, 474, 1}, Hit{620, 475, -1}, Hit{620, 450, -1},
                              Hit{529, 450, -1}, Hit{230, 330, 0}, Hit{449, 409, 0}, Hit{450, 409, -1},
                              Hit{10, 375, 2}, Hit{144, 474, 2}, Hit{145, 400, -1}})
        EXPECT_EQ(introLinkAt(x, y), link) << x << "," << y;

    scene.onMouseButton(0, true, 620, 475);
    EXPECT_TRUE(opened.empty());
    // Button 2 works like button 0. Link 1 becomes a mail address built from the settings, and the
    // SceneNone request is the quit.
    scene.onMouseButton(2, true, 530, 400);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:" + env.settings.recipient});
    EXPECT_EQ(env.switcher.requests, std::vector<SceneState>{SceneNone});
    // This is link 2, whose target comes from moreGamesLink. The scene still answers clicks after
    // the quit was requested.
    scene.onMouseButton(0, true, 10, 475 - 1);
    EXPECT_EQ(opened.back(), "https://example.org/more");
}

TEST_F(IntroSceneTest, OnlyTheClosingPictureHasAPointer) {
    bool overLink = true;
    scene.enter(SceneIntro);
    // The same point lies on link 0 of the closing picture, so it is the sequence, not the
    // position, that decides whether there is a pointer.
    EXPECT_FALSE(scene.pointerInfo(overLink, 300, 350));
    EXPECT_EQ(scene.pointerFrame(300, 350), PointerFrameNone);
    scene.enter(SceneOutro);
    EXPECT_TRUE(scene.pointerInfo(overLink, 300, 350));
    EXPECT_TRUE(overLink);
    EXPECT_EQ(scene.pointerFrame(300, 350), PointerFrameLink);
    EXPECT_EQ(scene.pointerFrame(300, 100), PointerFrameArrow);
}

TEST_F(IntroSceneTest, ALostPictureIsReloadedOnTheNextFrame) {
    scene.enter(SceneIntro);
    scene.update(16);
    // Losing and restoring both happen between two updates, so the second update meets usable
    // surfaces and has to bring the picture back by itself.
    env.screen.display.loseSurfaces(); // the player switched away from the full screen
    env.screen.display.restoreLost();  // what the frame loop does first when the focus is back
    scene.update(16);
    EXPECT_TRUE(scene.pictureLoaded());
    EXPECT_EQ(env.backPixel(320, 240), splash(false));
}

class IntroWithoutPictures : public IntroSceneTest {
protected:
    IntroWithoutPictures() : IntroSceneTest(withoutSplashes()) {}
    // Static because it runs before the base class is constructed, when no member function of the
    // object may be called yet.
    static test::ArchiveFiles withoutSplashes() {
        test::ArchiveFiles files = test::sceneArchiveFiles("r");
        std::erase_if(files, [](const auto& file) { return file.first.starts_with("Splash"); });
        return files;
    }
};

TEST_F(IntroWithoutPictures, StillEndAfterTheirTime) {
    scene.enter(SceneIntro);
    EXPECT_FALSE(scene.pictureLoaded());
    clearBack();
    // Without a picture nothing is drawn, but the time still counts: 9999 ms leave the scene
    // running and one more ends it, so missing files cannot hold up the sequence.
    scene.update(9999);
    EXPECT_EQ(env.backPixel(320, 240), 0u);
    EXPECT_FALSE(scene.sequenceDone());
    scene.update(1);
    EXPECT_TRUE(scene.sequenceDone());
}

} // namespace
} // namespace kax
