// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScoreSubmission.h"

#include "pgp/HighscoreMessage.h"
#include "pgp/RunMessage.h"
#include "platform/system/Diagnostics.h"
#include "table/HighscoreTable.h"

namespace kax {

std::optional<ScoreSubmission> composeSubmission(StorageArchive* archive, const HighscoreFields& fields,
                                                 uint32_t score, const std::vector<uint8_t>& run,
                                                 const std::string& what) {
    ArchiveEntry keyRecord(archive);
    // A missing archive and a missing record are treated alike: both hand a null record to the
    // calls below.
    const bool haveKey = archive != nullptr && archive->lookup("Data.txt", keyRecord);
    const Result<std::string> body =
        composeHighscoreMessage(haveKey ? &keyRecord : nullptr, fields.game, fields.name, fields.mail, score);
    if (!body) {
        reportDiagnostic("the " + what + " was not made: " + body.reason());
        return std::nullopt;
    }
    ScoreSubmission submission{*body, {}};
    // No run is not a failure; the message then goes alone.
    if (run.empty()) return submission;
    const Result<std::string> sealed = sealRun(haveKey ? &keyRecord : nullptr, run);
    if (!sealed) {
        reportDiagnostic("the " + what + "'s run was not made: " + sealed.reason());
        // When a given run cannot be sealed, the finished message is dropped too, so the caller
        // does not get it without its run.
        return std::nullopt;
    }
    submission.run = *sealed;
    return submission;
}

std::optional<RowRun> scoreToSend(const Settings& settings, const std::string& runsFolder) {
    HighscoreTable table;
    table.setRawBytes(settings.highscoreRows);
    // This store lives for one lookup and only reads: its thread would start only in rowNamed, so
    // destroying it waits for nothing.
    return RunStore(runsFolder).bestOwnRow(table);
}

} // namespace kax
