// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting in a test for something another thread or program does: until it has happened, however
// slow a busy machine makes it. The limit only turns "never" into a failure with a message before
// the test's own timeout ends it; nothing passes or fails by how quickly it came.

#include <chrono>
#include <thread>

namespace kax {

// Far above how long anything here takes, and well below the tests' own timeout.
constexpr std::chrono::seconds TestPatience{120};

// Checks happened every few milliseconds until it holds; false when it still does not after
// TestPatience.
template <typename Condition>
bool eventually(Condition happened) {
    const auto giveUp = std::chrono::steady_clock::now() + TestPatience;
    while (!happened()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace kax
