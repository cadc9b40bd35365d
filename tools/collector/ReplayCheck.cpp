// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/ReplayCheck.h"

#include "platform/system/Paths.h"
#include "resources/Language.h"
#include "storage/StorageArchive.h"
#include "tools/collector/AimJudge.h"

namespace kax {

namespace {

// One game at a time in the process, whoever replays it.
std::mutex& replayTurn() {
    // A local static is one object for the whole process, so separate ReplayCheck objects share it
    // too; its first use is thread-safe.
    static std::mutex turn;
    return turn;
}

} // namespace

std::string ReplayCheck::archiveFault() const {
    StorageArchive archive;
    // An archive may open and still lack entries its directory names, hence the second test after
    // this one.
    if (Result<> opened = archive.open(archivePath_); !opened) return archivePath_ + ": " + opened.reason();
    if (!archive.holdsItsDirectory()) return archivePath_ + ": " + ArchiveDamagedReason;
    return {};
}

std::string ReplayCheck::translationFault() const {
    const std::string translation = translationArchivePath(archivePath_, languageCode(LanguageEnglish));
    StorageArchive archive;
    if (Result<> opened = archive.open(translation); !opened) return translation + ": " + opened.reason();
    if (!archive.holdsItsDirectory()) return translation + ": " + ArchiveDamagedReason;
    return {};
}

RunVerdict ReplayCheck::check(std::span<const uint8_t> run, int32_t score) {
    // Each call has its own judge, which the replay is handed by pointer; its doubt is read below,
    // after an accepted replay.
    AimJudge judge;
    Result<ReplayedRun> result = [&] {
        // The lambda limits the lock to the replay, so the next caller need not wait while the
        // verdict is put together.
        const std::lock_guard turn(replayTurn());
        return replayRun(run, archivePath_, limits_, &judge);
    }();
    RunVerdict verdict;
    // The failure is tested first, because the score and frames exist only in a successful result.
    if (!result)
        verdict.accepted = Failure{"the run is refused: " + result.reason()};
    else if (result->score != score)
        verdict.accepted = Failure{"the run's replay ends with " + std::to_string(result->score) +
                                   " points, not with the " + std::to_string(score) + " of the message"};
    else
        verdict.accepted = AcceptedRun{judge.doubt(), result->frames};
    return verdict;
}

} // namespace kax
