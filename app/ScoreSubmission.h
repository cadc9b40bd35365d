// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a score sent to a collector is made of, by mail or from the browser alike: the player's own
// best row with its run, the armoured score message and the run sealed to the archive's key record
// ("Data.txt").

#include "app/RunStore.h"
#include "settings/Settings.h"
#include "storage/StorageArchive.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kax {

// The longest text a field of a score message holds.
constexpr size_t HighscoreFieldMaxLength = 127;

// The message's three fields, code page 1252, each at most HighscoreFieldMaxLength characters.
struct HighscoreFields {
    std::string game; // "Spielername:"
    std::string name; // "Name:"
    std::string mail; // "Email:"
};

// Both armoured; run is empty when no run was given.
struct ScoreSubmission {
    std::string message;
    std::string run;
};

// Composes the message and seals the run to the archive's key record. Nothing when the record is
// missing or unusable; standard error then says why, naming what (the "highscore mail") was not made.
std::optional<ScoreSubmission> composeSubmission(StorageArchive* archive, const HighscoreFields& fields,
                                                 uint32_t score, const std::vector<uint8_t>& run,
                                                 const std::string& what);

// The score that is sent, with its run: the player's own best, the best verified row of the
// stored table that has a run in the folder of runs. None on a fresh install, whose rows are the
// defaults that nobody played.
std::optional<RowRun> scoreToSend(const Settings& settings, const std::string& runsFolder);

} // namespace kax
