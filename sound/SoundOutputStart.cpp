// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start rules of effects and music: which voice a new effect takes, when a channel restarts.

#include "sound/MusicChannel.h"
#include "sound/SoundOutput.h"

namespace kax {

bool SoundOutput::playEffect(SoundSource* voices, uint32_t voiceCount, bool loop, uint32_t minAge) {
    std::lock_guard<std::mutex> hold(playingLock_);
    SoundSource* chosen = nullptr;
    uint32_t oldest = 0;
    for (uint32_t i = 0; i < voiceCount; ++i) {
        SoundSource& voice = voices[i];
        if (voice.current == nullptr) {
            chosen = &voice;
            break;
        }
        const uint32_t age = clock_ - voice.startTime;
        if (age >= minAge && (chosen == nullptr || age >= oldest)) {
            chosen = &voice;
            oldest = age;
        }
    }
    if (chosen == nullptr) return false;
    // A playing source never has a null current (that would list it twice on its next start).
    if (chosen->start == nullptr) chosen->start = chosen->end = soundEmptyWindow();
    if (chosen->current == nullptr) {
        chosen->nextPlaying = playing_;
        playing_ = chosen;
    }
    chosen->startTime = clock_;
    chosen->current = chosen->start;
    chosen->loop = loop;
    return true;
}

bool SoundOutput::startChannel(MusicChannel& channel, bool loop, uint32_t minAge) {
    std::lock_guard<std::mutex> hold(playingLock_);
    if (channel.current != nullptr && clock_ - channel.startTime < minAge) {
        channel.streamLoop = loop;
        return false;
    }
    if (channel.current == nullptr) {
        channel.nextPlaying = playing_;
        playing_ = &channel;
    }
    channel.startTime = clock_;
    channel.current = channel.end = channel.start;
    channel.restart();
    channel.streamLoop = loop;
    return true;
}

void SoundOutput::clearPlayedBytes(MusicChannel& channel) {
    std::lock_guard<std::mutex> hold(playingLock_);
    channel.bytesPlayed = 0;
}

} // namespace kax
