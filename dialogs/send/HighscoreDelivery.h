// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the send mode does once the player has filled in the dialog: compose the encrypted body
// with the archive's key record and seal the score's run to the same key, wrap both into a mail to
// the recipient (the run as a second MIME part), hand it to the transport,
// and keep the mail as a file when it could not be sent, so the score is not lost. Free of Qt: the
// dialog only collects the fields and shows the result.

#include "app/ScoreSubmission.h"
#include "dialogs/send/MailTransport.h"
#include "settings/Settings.h"
#include "storage/StorageArchive.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kax {

struct DeliveryResult {
    enum Outcome {
        Sent,
        NotSent,     // composed, but the transport failed or the recipient is no plain address
        NotComposed, // the archive's key record is missing or unusable
    };
    Outcome outcome = NotComposed;
    // NotSent: the file the mail was kept in, or why it could not be kept, in English; a failure
    // without a reason for the other outcomes.
    Result<std::string> kept = Failure{};
};

struct DeliveryRequest {
    StorageArchive* archive = nullptr; // for "Data.txt"
    std::string recipient;
    std::string sender; // the user's own address, or empty
    HighscoreFields fields;
    uint32_t score = 0;
    std::string unsentFolder;      // where a mail that could not be sent is kept
    std::vector<uint8_t> run = {}; // the game that made the score, sealed to the same key as the mail's
};

DeliveryResult deliverHighscore(const DeliveryRequest& request, MailTransport& transport);

// Keeps a mail as highscore-YYYYMMDD-HHMMSS.eml (with a number added when that exists) in folder,
// readable only by the user: the file's path, or why it could not be kept, in English.
Result<std::string> saveUnsentMail(const std::string& folder, const std::string& message, int64_t time);

// The text of an archive file, empty when the archive lacks it.
std::string archiveText(StorageArchive& archive, const char* path);

// The message box text after a delivery, UTF-8: the archive's text for the outcome, and after a
// failure the file the mail was kept in, or why it could not be kept.
std::string deliveryReportUtf8(StorageArchive& archive, const DeliveryResult& result);

} // namespace kax
