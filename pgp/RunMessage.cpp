// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/RunMessage.h"

#include "pgp/Armour.h"
#include "pgp/Compression.h"
#include "storage/Bytes.h"

#include <cstring>
#include <new>

namespace kax {

namespace {

// Sealing wraps the run in a literal data packet, deflates that into a compressed data packet and
// encrypts the result to the key record. Opening goes the other way, from armour through
// decryption to the literal's body, and accepts it only under the file name that sealing wrote.
// Both directions apply the same size limit to the run and report failures as a Result with a
// reason.
constexpr uint8_t PacketLiteralData = 0xAE;    // type 11, four length bytes
constexpr uint8_t PacketCompressedData = 0xA3; // type 8, its length the rest of the data
constexpr uint8_t CompressionZip = 1;
constexpr size_t RunFileNameLength = sizeof RunMessageFileName - 1;

// The compressed data packet around the literal data packet of the run.
std::optional<MemoryStream> compressedRunPacket(std::span<const uint8_t> run, uint32_t time) {
    // The 6 covers the format byte, the name length byte and four time bytes; with the
    // 11-character name the header takes 22 bytes.
    std::vector<uint8_t> literal(1 + 4 + 6 + RunFileNameLength);
    literal[0] = PacketLiteralData;
    // Counts only what follows the length field: a run of 1000 bytes gives 1017. The size check in
    // seal keeps the sum within 32 bits.
    writeBe32(literal.data() + 1, uint32_t(run.size() + 6 + RunFileNameLength));
    literal[5] = 'b';
    literal[6] = uint8_t(RunFileNameLength);
    std::memcpy(literal.data() + 7, RunMessageFileName, RunFileNameLength);
    writeBe32(literal.data() + 7 + RunFileNameLength, time);
    literal.insert(literal.end(), run.begin(), run.end());
    std::optional<std::vector<uint8_t>> deflated = deflateRaw(literal);
    if (!deflated) return std::nullopt;
    MemoryStream packet;
    // With no length written, the body extends to the end of the data, so nothing may be appended
    // after the deflated bytes.
    packet.appendByte(PacketCompressedData);
    packet.appendByte(CompressionZip);
    packet.append(*deflated);
    return packet;
}

Result<std::string> seal(std::span<const uint8_t> record, std::span<const uint8_t> run,
                         const MessageEnvironment& environment) {
    if (run.size() > RunMessageMaxRunBytes) return Failure{"the data is larger than a message carries"};
    std::optional<MemoryStream> plain = compressedRunPacket(run, environment.clock());
    if (!plain) return Failure{ComposeOutOfMemory};
    MemoryStream seedFallback;
    seedFallback.append(run);
    return encryptToKeyRecord(record, *plain, seedFallback.reader(), environment);
}

} // namespace

Result<std::string> sealRun(std::span<const uint8_t> keyRecord, std::span<const uint8_t> run,
                            const MessageEnvironment& environment) {
    // Allocation failures while building the message become the same Failure that a failed deflate
    // gives.
    try {
        return seal(keyRecord, run, environment);
    } catch (const std::bad_alloc&) {
        return Failure{ComposeOutOfMemory};
    }
}

Result<std::string> sealRun(DataSource* keyRecord, std::span<const uint8_t> run,
                            const MessageEnvironment& environment) {
    // The lambda picks the span overload, so this path gets its bad_alloc handling too.
    return withKeyRecord(keyRecord,
                         [&](std::span<const uint8_t> record) { return sealRun(record, run, environment); });
}

Result<std::vector<uint8_t>> openRun(std::string_view armoured, std::span<const uint8_t> keyId,
                                     const SessionKeyDecryptor& decrypt) {
    // Checked before decoding, so oversized text costs no further work.
    if (armoured.size() > RunMessageMaxArmouredBytes)
        return Failure{"the run's message is larger than any run"};
    const Result<std::vector<uint8_t>> binary = dearmourMessage(armoured);
    if (!binary) return Failure{"the run's " + binary.reason()};
    Result<DecryptedLiteral> literal = decryptMessage(
        *binary, keyId, decrypt, {.compressedAllowed = true, .maxLiteralBytes = RunMessageMaxRunBytes});
    if (!literal) return Failure{"the run: " + literal.reason()};
    if (literal->fileName != RunMessageFileName)
        return Failure{"the run's message holds no run (its file is not " + std::string(RunMessageFileName) +
                       ")"};
    return std::move(literal->body);
}

} // namespace kax
