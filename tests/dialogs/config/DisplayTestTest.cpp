// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The display test on the game's own display (SDL's dummy video driver): it shows the test picture
// at each offered depth until the time is up, ends at once on Escape, and fails for a depth the
// display does not offer or a picture it cannot decode.

#include "dialogs/config/DisplayTest.h"

#include "dialogs/ui/UiSupport.h"
#include "tests/support/QtSessionEnvironment.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kax {
namespace {

// Time that moves on by 50 ms whenever it is read; on its first reading it can release Escape,
// as a player would while the picture shows.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(bool releaseEscape = false) : releaseEscape_(releaseEscape) {}
    uint32_t milliseconds() override {
        if (releaseEscape_ && readings == 1) {
            SDL_Event up{};
            up.type = SDL_KEYUP;
            up.key.keysym.sym = SDLK_ESCAPE;
            up.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&up);
        }
        ++readings;
        return now_ += 50;
    }
    uint32_t readings = 0;

private:
    bool releaseEscape_;
    uint32_t now_ = 0;
};

std::vector<uint8_t> testPicture() {
    const QByteArray file = testPictureFile();
    return std::vector<uint8_t>(file.begin(), file.end());
}

TEST(GameDisplayTest, ShowsThePictureUntilTheTimeIsUp) {
    for (uint32_t depth : {16u, 24u, 32u}) {
        SCOPED_TRACE(depth);
        SteppingClock clock;
        GameDisplayTest test(testPicture(), clock);
        EXPECT_EQ(test.run(depth), DisplayTestResult::Passed);
        // 5000 ms in steps of 50: the test ends on the first reading past five seconds.
        EXPECT_EQ(clock.readings, 1u + GameDisplayTest::GameDisplayTestDurationMs / 50 + 1);
    }
}

TEST(GameDisplayTest, EscapeEndsItAtOnce) {
    SteppingClock clock(true);
    GameDisplayTest test(testPicture(), clock);
    EXPECT_EQ(test.run(16), DisplayTestResult::Cancelled);
    EXPECT_LT(clock.readings, 5u);
}

TEST(GameDisplayTest, FailsForAMissingModeOrABrokenPicture) {
    SteppingClock clock;
    setenv("KAX_DISPLAY_DEPTHS", "16", 1);
    EXPECT_EQ(GameDisplayTest(testPicture(), clock).run(32), DisplayTestResult::Failed);
    unsetenv("KAX_DISPLAY_DEPTHS");
    std::vector<uint8_t> broken = testPicture();
    broken.resize(broken.size() / 2);
    EXPECT_EQ(GameDisplayTest(broken, clock).run(16), DisplayTestResult::Failed);
    EXPECT_EQ(GameDisplayTest({}, clock).run(16), DisplayTestResult::Failed);
}

} // namespace
} // namespace kax
