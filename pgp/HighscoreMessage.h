// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composes the body of a highscore mail: the game name, player name, mail address and score,
// encrypted to the collector's public key as a PGP 2.x message (RFC 1991) in ASCII armour, so that
// only the holder of the matching secret key can read it.

#include "pgp/RandomPool.h"
#include "platform/system/Result.h"
#include "storage/DataSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kax {

// The public-key record ("Data.txt"): key identifier, modulus and exponent as number records.
constexpr size_t PublicKeyRecordSize = 352;
constexpr size_t PublicKeyRecordModulusOffset = 16;
constexpr size_t PublicKeyRecordExponentOffset = 184;
constexpr uint32_t PublicKeyRecordMinModulusBytes = 22;
constexpr uint32_t PublicKeyRecordMaxModulusBytes = 160;

// A composition gives the armoured message or why not, in English: "the public-key record Data.txt
// is missing", "the public-key record is shorter than 352 bytes", "the public-key record's modulus
// length lies outside 22 to 160 bytes", "the public-key record's numbers cannot encrypt a session key"
// or, when an allocation fails, ComposeOutOfMemory.
constexpr char ComposeOutOfMemory[] = "PGPMEM: out of memory";

// Fills count bytes that nobody can predict; false when the system cannot.
using UnpredictableSource = bool (*)(uint8_t* out, size_t count);
bool systemUnpredictableBytes(uint8_t* out, size_t count);

// Where a composition gets its randomness and time; tests replace them to pin the output.
struct MessageEnvironment {
    RandomPool* pool;
    SecondsClock clock;
    UnpredictableSource unpredictable;
};

// The process's pool, the system clock and getrandom.
MessageEnvironment systemMessageEnvironment();

// Encrypts a plaintext packet (literal or compressed data; the stream is consumed) to the key
// record's key and armours it: the session key packet, then the conventionally encrypted data.
// seedFallback seeds the pool when the system has no unpredictable bytes.
Result<std::string> encryptToKeyRecord(std::span<const uint8_t> keyRecord, MemoryStream& plaintext,
                                       MemoryStream::Reader seedFallback,
                                       const MessageEnvironment& environment);

// The key record's bytes from the archive's file, handed to compose; the failures of a missing or
// short record without calling it.
Result<std::string>
withKeyRecord(DataSource* keyRecord,
              const std::function<Result<std::string>(std::span<const uint8_t>)>& compose);

Result<std::string>
composeHighscoreMessage(std::span<const uint8_t> keyRecord, std::string_view game, std::string_view name,
                        std::string_view mail, uint32_t score,
                        const MessageEnvironment& environment = systemMessageEnvironment());
// keyRecord null means the archive holds no key record.
Result<std::string>
composeHighscoreMessage(DataSource* keyRecord, std::string_view game, std::string_view name,
                        std::string_view mail, uint32_t score,
                        const MessageEnvironment& environment = systemMessageEnvironment());

} // namespace kax
