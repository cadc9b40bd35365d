// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start rules of effects and music: which voice a new effect takes, when a channel restarts.
// They run on the requests alone; the mixer takes what they asked for at its next block.

#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"

namespace kax {

// Decides which source starts and records it for the mixer, without touching a window. playEffect
// and startChannel pick a number, start marks it as playing from the current clock, and request
// lists it and raises requested_ for takeRequests. One hold of the requests' lock covers choice
// and mark. Because playing is set before anything is mixed, a second effect in the same block
// already sees that voice as busy.
void SoundOutput::start(Requests& requests, uint32_t id, bool loop) {
    Control& control = requests.sources[id];
    control.playing = control.restart = true;
    control.loop = loop;
    control.startTime = clock_;
    request(requests, id);
}

void SoundOutput::request(Requests& requests, uint32_t id) {
    Control& control = requests.sources[id];
    // Two starts before the next block share one entry, and the later loop flag wins.
    if (!control.pending) requests.pending.push_back(id);
    control.pending = true;
    requested_.store(true, std::memory_order_release);
}

bool SoundOutput::playEffect(SoundSource* voices, uint32_t voiceCount, bool loop, uint32_t minAge) {
    auto requests = requests_.lock();
    uint32_t chosen = NoSource;
    uint32_t oldest = 0;
    for (uint32_t i = 0; i < voiceCount; ++i) {
        const uint32_t id = find(*requests, voices[i]);
        if (id == NoSource) continue; // not listed: never plays
        const Control& voice = requests->sources[id];
        if (!voice.playing) {
            chosen = id;
            break;
        }
        // Unsigned subtraction survives the clock's wrap: a start at 4294967290 and a clock of 4
        // give an age of 10.
        const uint32_t age = clock_ - voice.startTime;
        // With minAge 200 and ages 300, 900 and 120, the second voice is taken; on equal ages the
        // later one wins.
        if (age >= minAge && (chosen == NoSource || age >= oldest)) {
            chosen = id;
            oldest = age;
        }
    }
    if (chosen == NoSource) return false;
    start(*requests, chosen, loop);
    return true;
}

bool SoundOutput::startChannel(MusicChannel& channel, bool loop, uint32_t minAge) {
    auto requests = requests_.lock();
    const uint32_t id = find(*requests, channel);
    if (id == NoSource) return false;
    Control& control = requests->sources[id];
    // The age counts only while the channel plays; one that has ended restarts at once, and a
    // minAge of 0 lets every start through.
    if (control.playing && clock_ - control.startTime < minAge) {
        control.loop = loop;
        request(*requests, id);
        return false;
    }
    start(*requests, id, loop);
    return true;
}

bool SoundOutput::playing(const SoundSource& source) const {
    auto requests = requests_.lock();
    const uint32_t id = find(*requests, source);
    return id != NoSource && requests->sources[id].playing;
}

uint32_t SoundOutput::startTime(const SoundSource& source) const {
    auto requests = requests_.lock();
    const uint32_t id = find(*requests, source);
    return id != NoSource ? requests->sources[id].startTime : 0;
}

void SoundOutput::stopAll() {
    auto requests = requests_.lock();
    // Keeps each source under its number and clears its pending flag along with the list, so that
    // a later start is listed again.
    for (Control& control : requests->sources) control = Control{.source = control.source};
    requests->pending.clear();
    requests->stopAll = true;
    requested_.store(true, std::memory_order_release);
}

} // namespace kax
