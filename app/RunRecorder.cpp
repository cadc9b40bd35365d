// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunRecorder.h"

#include "app/DemoPlayer.h"
#include "app/FrameLoop.h"
#include "app/RunStore.h"
#include "platform/system/Threads.h"

#include <utility>

namespace kax {

// Records games in memory: switching opens the writer when a game comes next and, when one ends
// with a score, keeps the bytes for the store and takeRun. The loop holds a pointer to writer_
// meanwhile, so it must be withdrawn here, while the loop still exists.
RunRecorder::~RunRecorder() {
    stop();
}

void RunRecorder::setArchives(std::vector<std::string> archiveFiles) {
    // Hashed beside the start-up where there are threads; in the browser when first wanted.
    const auto policy = PlatformHasThreads ? std::launch::async : std::launch::deferred;
    // Shared, because get is called for each recorded game and a plain future gives its result
    // only once.
    identity_ = std::async(policy, [files = std::move(archiveFiles)] {
                    DemoStart start;
                    if (!identifyArchives(start, files))
                        start.archiveSize = start.archiveHash = 0; // no run plays
                    return start;
                }).share();
}

void RunRecorder::setEnabled(bool on) {
    enabled_ = on;
    // Switched off in mid-game, the recording is dropped: with recording_ cleared, switching does
    // not save it.
    if (!on) stop();
}

void RunRecorder::stop() {
    if (!recording_) return;
    parts_.loop.stopRecording(writer_);
    recording_ = false;
}

void RunRecorder::switching(const SceneRequest& request, SceneState from) {
    if (from == SceneGame && recording_) {
        stop();
        // A game restarted from within a game, or left without a score, is not kept.
        if (request.gameScore && request.next != SceneGame) {
            writer_.close();
            finished_ = writer_.bytes();
            if (parts_.store != nullptr) parts_.store->gameEnded(finished_);
        }
    }
    if (request.next != SceneGame || !enabled_) return;
    DemoStart start = demoStartOf(parts_.settings, parts_.table, parts_.keyboard, parts_.mouse);
    start.beginsInGame = true;
    if (identity_.valid()) {
        // Waits for the hashing if it still runs; a deferred one runs here, at the first game.
        start.archiveSize = identity_.get().archiveSize;
        start.archiveHash = identity_.get().archiveHash;
    }
    writer_.openInMemory(start);
    parts_.loop.record(writer_);
    recording_ = true;
}

std::vector<uint8_t> RunRecorder::takeRun() {
    return std::exchange(finished_, {});
}

} // namespace kax
