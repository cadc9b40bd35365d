// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hiscore/CollectorKey.h"

#include "pgp/Idea.h"
#include "pgp/Md5.h"
#include "pgp/MultiPrecision.h"
#include "pgp/PacketReader.h"
#include "pgp/Wipe.h"
#include "storage/Bytes.h"
#include "tools/hiscore/SecretInteger.h"

#include <cstring>
#include <gmp.h>
#include <sys/random.h>

namespace kax {

namespace {

// Makes RSA keys for the collector and turns them into PGP 2.x key packets and back. A key is
// generated as big-endian numbers, written as a secret or public key packet with a user ID behind
// it, and read again from the secret packet. Writer and reader must agree on the order d, p, q, u,
// on a checksum over the clear numbers, and on running the cipher over the values but not over
// their bit counts. Buffers that held secrets are wiped after use.
constexpr unsigned long CollectorKeyExponent = 65537;
constexpr uint8_t PacketSecretKey = 0x95; // type 5, two length bytes
constexpr uint8_t PacketPublicKey = 0x99; // type 6, two length bytes
constexpr uint8_t PacketUserId = 0xB4;    // type 13, one length byte
constexpr uint8_t AlgorithmRsa = 1;
constexpr uint8_t AlgorithmIdea = 1;

using Integer = SecretInteger;

// Fills the buffer from the kernel's random source. getrandom may give fewer bytes than asked for,
// so it is called until the rest is filled; on false the buffer must not be used.
bool fillRandom(uint8_t* out, size_t count) {
    while (count > 0) {
        ssize_t got = getrandom(out, count, 0);
        if (got <= 0) return false;
        out += got;
        count -= size_t(got);
    }
    return true;
}

// A prime of exactly bits bits whose two top bits are set (so that a product of two has all of
// its bits), and with p - 1 prime to the public exponent.
bool randomPrime(mpz_t prime, int bits) {
    std::vector<uint8_t> bytes(size_t(bits + 7) / 8);
    for (;;) {
        if (!fillRandom(bytes.data(), bytes.size())) return false;
        mpz_import(prime, bytes.size(), 1, 1, 1, 0, bytes.data());
        // Whole bytes were drawn, so the bits above the wanted count are cut off. For 511 bits, 64
        // bytes give 512 bits and one goes.
        mpz_fdiv_r_2exp(prime, prime, mp_bitcnt_t(bits));
        mpz_setbit(prime, mp_bitcnt_t(bits - 1));
        // With two top bits set each prime is at least 3/4 of its range, and 3/4 times 3/4 is
        // 9/16, above one half, so the product does not lose its top bit.
        mpz_setbit(prime, mp_bitcnt_t(bits - 2));
        mpz_nextprime(prime, prime);
        // The next prime can lie past the last number of this width; then a new number is drawn.
        if (mpz_sizeinbase(prime, 2) != size_t(bits)) continue;
        // A remainder of 1 means that the exponent divides p - 1, and then the exponent would have
        // no inverse for d. As 65537 is prime, no smaller common factor is possible.
        if (mpz_fdiv_ui(prime, CollectorKeyExponent) == 1) continue;
        wipe(bytes.data(), bytes.size());
        return true;
    }
}

// Writes a number as PGP does: two bytes with its length in bits, then its bytes. The first byte
// must not be zero. 65537 is 01 00 01: two whole bytes give 16 and the leading 01 adds 1, so the
// count is 17.
void appendNumber(std::vector<uint8_t>& out, const std::vector<uint8_t>& number) {
    size_t bits = 0;
    if (!number.empty()) bits = 8 * (number.size() - 1) + size_t(32 - __builtin_clz(number[0]));
    out.push_back(uint8_t(bits >> 8));
    out.push_back(uint8_t(bits));
    out.insert(out.end(), number.begin(), number.end());
}

void appendPacket(std::vector<uint8_t>& out, uint8_t tag, const std::vector<uint8_t>& body) {
    out.push_back(tag);
    // The tag's two low bits give the size of the length field: 0 stands for one byte, as in 0xB4,
    // and 1 for two bytes, as in 0x95 and 0x99. The body must fit that length.
    if ((tag & 3) == 0) {
        out.push_back(uint8_t(body.size()));
    } else {
        out.push_back(uint8_t(body.size() >> 8));
        out.push_back(uint8_t(body.size()));
    }
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> publicPart(const CollectorKey& key, uint32_t created) {
    // Version 3, four bytes for the creation time filled in below, two for a validity of 0 days,
    // and the algorithm. The secret packet starts with the same bytes.
    std::vector<uint8_t> body = {3, 0, 0, 0, 0, 0, 0, AlgorithmRsa};
    writeBe32(body.data() + 1, created);
    appendNumber(body, key.n);
    appendNumber(body, key.e);
    return body;
}

std::vector<uint8_t> userIdPacket(std::string_view userId) {
    std::vector<uint8_t> out;
    // The packet has a single length byte, so a longer user ID is cut to 255 bytes.
    userId = userId.substr(0, 255);
    appendPacket(out, PacketUserId, std::vector<uint8_t>(userId.begin(), userId.end()));
    return out;
}

constexpr uint8_t PacketTypeSecretKey = 5;

} // namespace

namespace {

constexpr char NotASecretKey[] = "not a PGP 2.x secret key file, or a damaged one";

// The first packet of a secret key file up to its secret numbers: the public numbers, the cipher
// that protects the rest (0: none) and the reader at the rest.
struct SecretKeyHead {
    // Views that own nothing, so the file's bytes must outlive the head. readSecretKey copies them
    // into the key.
    std::span<const uint8_t> n, e;
    uint8_t cipher = 0;
    PacketReader rest{{}};
};

Result<SecretKeyHead> readSecretKeyHead(std::span<const uint8_t> file) {
    PacketReader packets(file);
    uint8_t type = 0, version = 0, algorithm = 0;
    std::span<const uint8_t> body, skipped;
    uint16_t bits = 0;
    if (!packets.packet(type, body) || type != PacketTypeSecretKey) return Failure{NotASecretKey};
    SecretKeyHead head{.n = {}, .e = {}, .cipher = 0, .rest = PacketReader(body)};
    // A reference into the head, so that what is read here also moves the reader that the caller
    // goes on with.
    PacketReader& in = head.rest;
    // Version, creation time, validity in days, algorithm; then the public numbers.
    if (!in.byte(version) || (version != 2 && version != 3) || !in.take(6, skipped) || !in.byte(algorithm))
        return Failure{NotASecretKey};
    if (algorithm != AlgorithmRsa) return Failure{"not an RSA key"};
    if (!in.number(head.n, bits) || !in.number(head.e, bits) || !in.byte(head.cipher))
        return Failure{NotASecretKey};
    if (head.cipher != 0 && head.cipher != AlgorithmIdea)
        return Failure{"its numbers are protected with a cipher other than IDEA"};
    return head;
}

} // namespace

// False also for a file that is no readable secret key; readSecretKey then gives the reason.
// Nothing is decrypted, so this can decide whether to ask for a passphrase.
bool secretKeyIsProtected(std::span<const uint8_t> file) {
    const Result<SecretKeyHead> head = readSecretKeyHead(file);
    return head && head->cipher != 0;
}

// Copies the public numbers, then reads the four secret ones, decrypting them when the head names
// a cipher, and accepts them only if the checksum fits. A passphrase given for an unprotected key
// is ignored.
Result<CollectorKey> readSecretKey(std::span<const uint8_t> file,
                                   const std::optional<std::string>& passphrase) {
    Result<SecretKeyHead> head = readSecretKeyHead(file);
    if (!head) return Failure{head.reason()};
    const uint8_t cipherByte = head->cipher;
    if (cipherByte != 0 && !passphrase) return Failure{"the key is protected by a passphrase"};
    PacketReader& in = head->rest;
    std::span<const uint8_t> iv;
    if (cipherByte != 0 && !in.take(8, iv)) return Failure{NotASecretKey};

    CollectorKey key;
    key.n.assign(head->n.begin(), head->n.end());
    key.e.assign(head->e.begin(), head->e.end());
    std::optional<IdeaCfb> cfb;
    if (cipherByte != 0) {
        // The MD5 digest of the passphrase is the IDEA key, as in secretKeyPackets, and the 8
        // bytes read from the file start the cipher feedback.
        Md5Digest hash = Md5::of({reinterpret_cast<const uint8_t*>(passphrase->data()), passphrase->size()});
        IdeaKey ideaKey;
        IdeaBlock start;
        std::memcpy(ideaKey.data(), hash.data(), ideaKey.size());
        std::memcpy(start.data(), iv.data(), start.size());
        cfb.emplace(ideaKey, start);
        wipe(hash.data(), hash.size());
        wipe(ideaKey.data(), ideaKey.size());
    }
    // The checksum is the sum of the clear numbers' bytes, bit counts included.
    uint16_t checksum = 0;
    for (std::vector<uint8_t>* number : {&key.d, &key.p, &key.q, &key.u}) {
        std::span<const uint8_t> value;
        uint16_t bits = 0;
        if (!in.number(value, bits, false)) return Failure{NotASecretKey};
        number->assign(value.begin(), value.end());
        if (cfb) cfb->decrypt(*number); // each number a piece of its own, as it was written
        // The bit count is added as its two stored bytes: 1024 is 04 00 and adds 4. The sum wraps
        // at 16 bits, as it does in the writer.
        checksum = uint16_t(checksum + (bits >> 8) + (bits & 0xFF));
        for (uint8_t b : *number) checksum = uint16_t(checksum + b);
    }
    std::span<const uint8_t> stored;
    // Exactly the two checksum bytes must be left; anything after them in the packet is refused.
    if (!in.take(2, stored) || !in.empty()) return Failure{NotASecretKey};
    // A wrong passphrase still yields numbers of the right lengths, since the bit counts are not
    // encrypted. Only the checksum shows it.
    if (readBe16(stored.data()) != checksum) return Failure{"wrong passphrase (or a damaged key file)"};
    return key;
}

// Wipes the secret numbers; n and e are public and need no wiping.
CollectorKey::~CollectorKey() {
    for (std::vector<uint8_t>* number : {&d, &p, &q, &u}) wipe(number->data(), number->size());
}

std::optional<CollectorKey> generateCollectorKey(int bits) {
    if (bits < CollectorKeyMinBits || bits > CollectorKeyMaxBits) return std::nullopt;
    Integer p, q, n, e, d, u, phi, p1, q1;
    mpz_set_ui(e.value, CollectorKeyExponent);
    do {
        // For an odd size the second prime gets the extra bit: 1023 is made from 511 and 512.
        if (!randomPrime(p.value, bits / 2) || !randomPrime(q.value, bits - bits / 2)) return std::nullopt;
    } while (mpz_cmp(p.value, q.value) == 0);
    // The smaller prime becomes p before u is computed, because u is the inverse of p mod q and
    // would be wrong if the two changed places later.
    if (mpz_cmp(p.value, q.value) > 0) mpz_swap(p.value, q.value);
    mpz_mul(n.value, p.value, q.value);
    mpz_sub_ui(p1.value, p.value, 1);
    mpz_sub_ui(q1.value, q.value, 1);
    mpz_mul(phi.value, p1.value, q1.value);
    // The inverse exists because randomPrime refused primes whose p - 1 the exponent divides.
    mpz_invert(d.value, e.value, phi.value);
    mpz_invert(u.value, p.value, q.value);

    CollectorKey key;
    key.n = n.bytes();
    key.e = e.bytes();
    key.d = d.bytes();
    key.p = p.bytes();
    key.q = q.bytes();
    key.u = u.bytes();
    return key;
}

// The low 64 bits of the modulus, its last 8 bytes. A shorter modulus is set to the right with
// zeros before it.
std::vector<uint8_t> keyIdentifier(const CollectorKey& key) {
    std::vector<uint8_t> id(8, 0);
    size_t count = std::min<size_t>(8, key.n.size());
    std::memcpy(id.data() + 8 - count, key.n.data() + key.n.size() - count, count);
    return id;
}

std::vector<uint8_t> publicKeyRecord(const CollectorKey& key) {
    // A record of fixed size: the identifier in bytes 0 to 7, zeros up to 15, n from 16 and e from
    // 184.
    std::vector<uint8_t> record(352, 0);
    std::vector<uint8_t> id = keyIdentifier(key);
    std::memcpy(record.data(), id.data(), id.size());
    numberToRecord(numberFromBigEndian(key.n),
                   std::span<uint8_t, NumberRecordSize>(record.data() + 16, NumberRecordSize));
    numberToRecord(numberFromBigEndian(key.e),
                   std::span<uint8_t, NumberRecordSize>(record.data() + 184, NumberRecordSize));
    return record;
}

std::optional<std::vector<uint8_t>> secretKeyPackets(const CollectorKey& key, uint32_t created,
                                                     std::string_view userId,
                                                     const std::optional<std::string>& passphrase) {
    // Room for everything up front, so no copy of a secret number is left behind by a reallocation.
    std::vector<uint8_t> body = publicPart(key, created);
    body.reserve(4 * CollectorKeyMaxBits / 8 + 64);
    uint16_t checksum = 0;
    std::vector<uint8_t> secret;
    secret.reserve(3 * CollectorKeyMaxBits / 8 + 16);
    for (const std::vector<uint8_t>* number : {&key.d, &key.p, &key.q, &key.u}) {
        size_t start = secret.size();
        appendNumber(secret, *number);
        // Summed before the encryption below, bit counts included, because the reader checks the
        // decrypted numbers.
        for (size_t i = start; i < secret.size(); ++i) checksum = uint16_t(checksum + secret[i]);
    }
    if (passphrase) {
        IdeaBlock iv;
        if (!fillRandom(iv.data(), iv.size())) return std::nullopt;
        Md5Digest hash = Md5::of({reinterpret_cast<const uint8_t*>(passphrase->data()), passphrase->size()});
        IdeaKey ideaKey;
        std::memcpy(ideaKey.data(), hash.data(), ideaKey.size());
        IdeaCfb cfb(ideaKey, iv);
        wipe(hash.data(), hash.size());
        wipe(ideaKey.data(), ideaKey.size());
        // Each number's value is a piece of its own; its bit count stays in the clear.
        size_t at = 0;
        for (const std::vector<uint8_t>* number : {&key.d, &key.p, &key.q, &key.u}) {
            // Steps over the two bytes of the bit count. The reader needs them in the clear to
            // know how many bytes to decrypt.
            at += 2;
            cfb.encrypt({secret.data() + at, number->size()});
            at += number->size();
        }
        body.push_back(AlgorithmIdea);
        body.insert(body.end(), iv.begin(), iv.end());
    } else {
        body.push_back(0);
    }
    body.insert(body.end(), secret.begin(), secret.end());
    wipe(secret.data(), secret.size());
    body.push_back(uint8_t(checksum >> 8));
    body.push_back(uint8_t(checksum));

    std::vector<uint8_t> out;
    // The user ID packet takes at most 2 + 255 bytes and the secret packet's header 3, so 300 is
    // enough and the buffer does not move.
    out.reserve(body.size() + 300);
    appendPacket(out, PacketSecretKey, body);
    wipe(body.data(), body.size());
    std::vector<uint8_t> uid = userIdPacket(userId);
    out.insert(out.end(), uid.begin(), uid.end());
    return out;
}

// The public half alone, with the same creation time and user ID to be given as for the secret
// packets if the two files are to match.
std::vector<uint8_t> publicKeyPackets(const CollectorKey& key, uint32_t created, std::string_view userId) {
    std::vector<uint8_t> out;
    appendPacket(out, PacketPublicKey, publicPart(key, created));
    std::vector<uint8_t> uid = userIdPacket(userId);
    out.insert(out.end(), uid.begin(), uid.end());
    return out;
}

} // namespace kax
