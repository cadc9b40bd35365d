// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing: a frame that came back early waits out the rest of the refresh period, a slow one
// does not wait, and oversleeping does not slow the frames down.

#include "app/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace kax {
namespace {

class FakePacingClock final : public PacingClock {
public:
    uint64_t microseconds() override { return now; }
    void sleepMicroseconds(uint64_t us) override {
        sleeps.push_back(us);
        now += us + oversleep;
    }
    uint64_t now = 1000000;
    uint64_t oversleep = 0;
    std::vector<uint64_t> sleeps;
};

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override { pacer.setClock(clock); }
    // A frame that took us microseconds to draw and present.
    void frame(uint64_t us) {
        clock.now += us;
        pacer.afterPresent();
    }
    FakePacingClock clock;
    FramePacer pacer;
};

TEST_F(FramePacerTest, AnEarlyFrameWaitsOutTheRefreshPeriod) {
    pacer.setRefreshRate(0); // unknown: 60 Hz
    EXPECT_EQ(pacer.periodMicroseconds(), 16666u);
    frame(2000); // the first frame has nothing to wait for
    EXPECT_TRUE(clock.sleeps.empty());
    frame(2000);
    frame(16666); // vsync did the waiting
    frame(20000); // slow
    frame(16000);
    EXPECT_EQ(clock.sleeps, (std::vector<uint64_t>{14666, 666}));
}

TEST_F(FramePacerTest, OversleepingDoesNotSlowTheFramesDown) {
    pacer.setRefreshRate(100);
    clock.oversleep = 300;
    frame(1000);
    const uint64_t start = clock.now;
    for (int i = 0; i < 10; ++i) frame(1000);
    EXPECT_EQ(clock.sleeps.front(), 9000u);
    EXPECT_EQ(clock.sleeps.back(), 8700u);
    EXPECT_LE(clock.now - start, 10 * 10000u + 300u);
}

TEST_F(FramePacerTest, AfterAPauseTheFirstFrameDoesNotWait) {
    frame(1000);
    pacer.restart();
    frame(1000);
    EXPECT_TRUE(clock.sleeps.empty());
}

} // namespace
} // namespace kax
