// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much longer one piece of work takes than another, measured in turns on a shared machine.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace kax::bench {

// Time of one run of slower over one of faster, both running in turn round after round so that the
// load of a shared machine falls on both alike: the median of the rounds' ratios.
template <class Slower, class Faster>
inline double interleavedRatio(Slower&& slower, Faster&& faster) {
    using Clock = std::chrono::steady_clock;
    constexpr int Rounds = 31, FramesPerRound = 40;
    auto time = [](auto&& drawOne) {
        drawOne(); // warm
        const auto start = Clock::now();
        for (int i = 0; i < FramesPerRound; ++i) {
            drawOne();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        // Which goes first alternates, so that neither always finds the caches as the other left them.
        const bool slowerFirst = round % 2 == 0;
        const double a = slowerFirst ? time(slower) : time(faster);
        const double b = slowerFirst ? time(faster) : time(slower);
        ratios.push_back(slowerFirst ? a / b : b / a);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

} // namespace kax::bench
