// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key pair of whoever collects the highscore mails: RSA generation, the game's public-key
// record ("Data.txt"), and the PGP 2.x secret key file that a standard PGP reader imports, written
// and read back here (by the key generator to check what it wrote, by the collector to decrypt).

#include "platform/system/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kax {

constexpr int CollectorKeyMinBits = 176;
constexpr int CollectorKeyMaxBits = 1280;
constexpr int CollectorKeyDefaultBits = 1024;

// The numbers of an RSA key, big-endian without leading zero bytes; u is p^-1 mod q and p < q.
struct CollectorKey {
    std::vector<uint8_t> n, e, d, p, q, u;
    ~CollectorKey();
};

// A new key whose modulus has exactly bits bits (176 to 1280); nothing when the system's random
// source fails or bits is out of range.
std::optional<CollectorKey> generateCollectorKey(int bits);

// The low 64 bits of n, most significant byte first: how PGP 2.x names the key.
std::vector<uint8_t> keyIdentifier(const CollectorKey& key);

// The 352-byte record the game reads from "Data.txt".
std::vector<uint8_t> publicKeyRecord(const CollectorKey& key);

// A version-3 secret key packet followed by a user id packet. With a passphrase the secret numbers
// are encrypted with IDEA in CFB mode keyed by the MD5 of the passphrase; without one they are
// stored in the clear. Nothing when the random source for the IV fails.
std::optional<std::vector<uint8_t>> secretKeyPackets(const CollectorKey& key, uint32_t created,
                                                     std::string_view userId,
                                                     const std::optional<std::string>& passphrase);

// The matching public key packet and user id packet.
std::vector<uint8_t> publicKeyPackets(const CollectorKey& key, uint32_t created, std::string_view userId);

// Whether the first packet of a secret key file is a key whose numbers a passphrase protects.
bool secretKeyIsProtected(std::span<const uint8_t> file);

// The key of the first packet of a secret key file as secretKeyPackets writes it (what follows it,
// such as the user id, is not read). A protected key needs its passphrase. Fails with why not, in
// English: not a secret key file (or a damaged one), not an RSA key, a cipher other than IDEA, "the
// key is protected by a passphrase" when none was given, or a wrong passphrase.
Result<CollectorKey> readSecretKey(std::span<const uint8_t> file,
                                   const std::optional<std::string>& passphrase);

} // namespace kax
