// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/SignalsInWaits.h"

#include <atomic>
#include <csignal>

namespace kax {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT};

std::atomic<int> waits{0};
struct sigaction before[2]; // the handlers found, by the place of their signal in Signals
bool inFront[2] = {};       // ours stands in front of the one found

int placeOf(int signal) {
    return signal == Signals[0] ? 0 : 1;
}

// Runs on whichever thread the signal reaches; makes only calls that are safe in a handler.
void onSignal(int signal) {
    if (waits.load() > 0) {
        // As for a program that handles it: blocked while this runs, it ends the process on return.
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    const struct sigaction& earlier = before[placeOf(signal)];
    earlier.sa_handler(signal); // SDL's notes the quit, and puts itself back in place
    struct sigaction ours = earlier;
    ours.sa_handler = onSignal;
    sigaction(signal, &ours, nullptr);
}

} // namespace

void catchSignalsInWaits() {
    for (int signal : Signals) {
        const int at = placeOf(signal);
        if (inFront[at]) continue;
        sigaction(signal, nullptr, &before[at]);
        // Where the signal ends the game anyway (no handler) or is ignored, it stays so.
        const struct sigaction& earlier = before[at];
        if ((earlier.sa_flags & SA_SIGINFO) != 0 || earlier.sa_handler == SIG_DFL ||
            earlier.sa_handler == SIG_IGN)
            continue;
        struct sigaction ours = earlier;
        ours.sa_handler = onSignal;
        inFront[at] = sigaction(signal, &ours, nullptr) == 0;
    }
}

void releaseSignalsInWaits() {
    for (int signal : Signals) {
        const int at = placeOf(signal);
        if (inFront[at]) sigaction(signal, &before[at], nullptr);
        inFront[at] = false;
    }
}

WindowSystemWait::WindowSystemWait() {
    ++waits;
}

WindowSystemWait::~WindowSystemWait() {
    --waits;
}

} // namespace kax
