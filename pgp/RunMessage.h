// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run that travels with a highscore mail: the demo of the game that made the score, sealed as
// a PGP 2.x message to the collector's public key (a compressed data packet, deflate, around a
// literal data packet named "kax-run.dem", encrypted as the score's message is, ASCII armour), and
// opened again with the collector's secret key.

#include "pgp/HighscoreMessage.h"
#include "pgp/MessageDecryption.h"
#include "storage/DataSource.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

// The literal packet's file name, and the file name of the mail's attachment.
constexpr char RunMessageFileName[] = "kax-run.dem";
constexpr char RunMessageAttachmentName[] = "kax-run.asc";
// A whole game's run is some 30 KB; what is larger is no run.
constexpr size_t RunMessageMaxRunBytes = size_t(4) << 20;
// Its armour is about the compressed size and a third; a text past this bound is none.
constexpr size_t RunMessageMaxArmouredBytes = size_t(4) << 20;

// The run's bytes sealed to the key record ("Data.txt"); fails as composeHighscoreMessage does, and
// for a run above RunMessageMaxRunBytes with "the data is larger than a message carries".
Result<std::string> sealRun(std::span<const uint8_t> keyRecord, std::span<const uint8_t> run,
                            const MessageEnvironment& environment = systemMessageEnvironment());
// keyRecord null means the archive holds no key record.
Result<std::string> sealRun(DataSource* keyRecord, std::span<const uint8_t> run,
                            const MessageEnvironment& environment = systemMessageEnvironment());

// The run's bytes inside the first armoured block of text, for the key keyId names, whose holder
// decrypts the session key; fails with the reason in English.
Result<std::vector<uint8_t>> openRun(std::string_view armoured, std::span<const uint8_t> keyId,
                                     const SessionKeyDecryptor& decrypt);

} // namespace kax
