// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/GameSound.h"

#include <utility>

namespace kax {

bool GameSound::open(StorageArchive& archive, const SoundSettings& settings) {
    musicEnabled_ = settings.musicEnabled != 0;
    available_ = initSound(output_, archive, settings, effects_, channels_);
    // The waiting index is taken out before startMusic runs, because startMusic may put it back:
    // if the output failed to open, it is stored again and a later open can still start it. If
    // music or the hub switch is off by now, the track is dropped.
    if (const std::optional<uint32_t> music = std::exchange(waitingMusic_, std::nullopt)) startMusic(*music);
    return available_;
}

void GameSound::close() {
    output_.close();
    available_ = false;
}

bool GameSound::playEffect(uint32_t index, bool loop, uint32_t minAge) {
    return playing() && kax::playEffect(output_, effects_, index, loop, minAge);
}

bool GameSound::startChannel(uint32_t index, bool loop, uint32_t minAge) {
    return playing() && musicEnabled_ && kax::startChannel(output_, channels_, index, loop, minAge);
}

bool GameSound::startMusic(uint32_t index) {
    // A later request replaces an earlier one, and the caller still gets false, since nothing
    // plays yet.
    if (!available_ && switchedOn_ && musicEnabled_) waitingMusic_ = index;
    return playing() && musicEnabled_ && kax::startMusic(output_, channels_, index);
}

void GameSound::stopAll() {
    // Dropped even while the output is closed; otherwise a later open would start a track that had
    // been stopped.
    waitingMusic_.reset();
    if (available_) output_.stopAll();
}

void GameSound::pause() {
    if (available_) output_.pause();
}

void GameSound::resume() {
    if (available_) output_.resume();
}

} // namespace kax
