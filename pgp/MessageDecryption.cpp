// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/MessageDecryption.h"

#include "pgp/Compression.h"
#include "pgp/Idea.h"
#include "pgp/PacketReader.h"
#include "pgp/Wipe.h"
#include "platform/system/Text.h"
#include "storage/Bytes.h"

#include <algorithm>

namespace kax {

namespace {

// Opens a message from the outside in, refusing it with a reason at the first thing that does not
// fit. decryptMessage parses the session key packet, has the caller's decryptor recover the padded
// block, and lets sessionKeyOf extract the IDEA key from it. That key decrypts the data packet,
// and plaintextOf then finds the literal data, inflating a compressed packet first if the limits
// permit. Buffers holding key material or plaintext are wiped along the way, so the result carries
// its own copies.
constexpr uint8_t PacketTypeSessionKey = 1;
constexpr uint8_t PacketTypeEncryptedData = 9;
constexpr uint8_t PacketTypeLiteralData = 11;
constexpr uint8_t PacketTypeCompressedData = 8;
constexpr uint8_t AlgorithmRsa = 1;
constexpr uint8_t CipherIdea = 1;
constexpr uint8_t CompressionZip = 1;
constexpr size_t SessionKeyLength = 16;
constexpr size_t EncryptedPrefixLength = 10;

Failure failed(std::string reason) {
    return Failure{std::move(reason)};
}

// The session key from the block 00 02 <nonzero padding> 00 01 <16 key bytes> <2-byte sum>.
Result<> sessionKeyOf(const std::vector<uint8_t>& block, IdeaKey& key) {
    // 1 + 1 + 16 + 2 = 20 bytes, so with the leading 00 02 a block needs at least 22.
    const size_t tail = 1 + 1 + SessionKeyLength + 2; // the zero, the cipher, the key, the sum
    if (block.size() < 2 + tail || block[0] != 0 || block[1] != 2)
        return Failure{"the session key does not decrypt with this key (a damaged message)"};
    // The padding holds no zero, so the first one found must be the separator, exactly 20 bytes
    // from the end: index 108 in a 128-byte block. If there is none, the distance is 0 and the
    // check fails as well.
    const auto zero = std::find(block.begin() + 2, block.end(), 0);
    if (size_t(block.end() - zero) != tail)
        return Failure{"the session key does not decrypt with this key (a damaged message)"};
    if (zero[1] != CipherIdea) return Failure{"the message's cipher is not IDEA"};
    std::copy(zero + 2, zero + 2 + long(SessionKeyLength), key.begin());
    // Sixteen bytes add up to at most 16 * 255 = 4080, so the 16-bit sum cannot wrap.
    uint16_t sum = 0;
    for (uint8_t b : key) sum = uint16_t(sum + b);
    if (readBe16(&*(zero + 2 + long(SessionKeyLength))) != sum) {
        wipe(key.data(), key.size());
        return Failure{"the session key's checksum is wrong"};
    }
    return {};
}

// The literal data packet that fills plain exactly.
Result<DecryptedLiteral> literalOf(std::span<const uint8_t> plain, size_t maxBytes) {
    PacketReader packets(plain);
    uint8_t type = 0, mode = 0, nameLength = 0;
    std::span<const uint8_t> literal, name, time;
    if (!packets.packet(type, literal) || type != PacketTypeLiteralData)
        return failed("the decrypted data holds no literal data packet");
    if (!packets.empty()) return failed("the decrypted data goes on after its literal data packet");
    PacketReader in(literal);
    if (!in.byte(mode) || !in.byte(nameLength) || !in.take(nameLength, name) || !in.take(4, time))
        return failed("the literal data packet is cut short");
    if (mode != 'b' && mode != 't') return failed("the literal data packet has an unknown mode");
    std::span<const uint8_t> body;
    // The mode, name length and time take 6 bytes and the name nameLength more. The reads above
    // have succeeded, so the subtraction cannot go below zero: a 20-byte packet with a 5-byte name
    // leaves 9 bytes of body.
    in.take(literal.size() - 6 - nameLength, body);
    if (body.size() > maxBytes)
        return failed("the literal data is larger than " + std::to_string(maxBytes) + " bytes");
    return DecryptedLiteral{{body.begin(), body.end()}, {name.begin(), name.end()}};
}

// The literal data inside the decrypted data, a compressed packet around it opened where allowed.
Result<DecryptedLiteral> plaintextOf(std::span<const uint8_t> plain, const MessageDecryptionLimits& limits) {
    PacketReader packets(plain);
    uint8_t type = 0;
    std::span<const uint8_t> body;
    if (!packets.packet(type, body, PacketLength::IndeterminateAllowed))
        return failed("the decrypted data is not a packet (a damaged message)");
    // Passes on the whole of plain, not body, because literalOf reads the packet header itself; it
    // also turns down every type other than literal data.
    if (type != PacketTypeCompressedData) return literalOf(plain, limits.maxLiteralBytes);
    if (!limits.compressedAllowed) return failed("the data is compressed, which the game never sends");
    if (!packets.empty()) return failed("the decrypted data goes on after its compressed data packet");
    if (body.empty() || body[0] != CompressionZip)
        return failed("the data is compressed with an unknown method");
    // The literal packet's header (at most 6 + 255 bytes) beside the largest body.
    Result<std::vector<uint8_t>> inflated = inflateRaw(body.subspan(1), limits.maxLiteralBytes + 6 + 255);
    if (!inflated) return failed("the compressed data " + inflated.reason());
    Result<DecryptedLiteral> literal = literalOf(*inflated, limits.maxLiteralBytes);
    // The literal owns copies of its body and name, so the inflated buffer can be wiped before
    // returning.
    wipe(inflated->data(), inflated->size());
    return literal;
}

} // namespace

Result<DecryptedLiteral> decryptMessage(std::span<const uint8_t> message, std::span<const uint8_t> keyId,
                                        const SessionKeyDecryptor& decrypt,
                                        const MessageDecryptionLimits& limits) {
    PacketReader packets(message);
    uint8_t type = 0;
    std::span<const uint8_t> session, data;
    if (!packets.packet(type, session) || type != PacketTypeSessionKey)
        return failed("the message does not start with an encrypted session key");
    PacketReader in(session);
    uint8_t version = 0, algorithm = 0;
    std::span<const uint8_t> id, number;
    uint16_t bits = 0;
    if (!in.byte(version) || (version != 2 && version != 3) || !in.take(8, id) || !in.byte(algorithm) ||
        !in.number(number, bits) || !in.empty())
        return failed("the session key packet is damaged");
    // Compares the lengths as well as the bytes, so a keyId that is not 8 bytes long never
    // matches.
    if (!std::equal(id.begin(), id.end(), keyId.begin(), keyId.end()))
        return failed("the message is for another key (" + hexText(id, HexCase::Upper) + ")");
    if (algorithm != AlgorithmRsa) return failed("the session key is not encrypted with RSA");

    std::optional<std::vector<uint8_t>> block = decrypt(number);
    if (!block) return failed("the session key does not decrypt with this key (a damaged message)");
    IdeaKey sessionKey{};
    const Result<> keyRead = sessionKeyOf(*block, sessionKey);
    // Wiped before the outcome is looked at, so the block with the padded key is cleared on
    // failure too.
    wipe(block->data(), block->size());
    if (!keyRead) return failed(keyRead.reason());

    if (!packets.packet(type, data)) {
        wipe(sessionKey.data(), sessionKey.size());
        return failed("the encrypted data packet is damaged or cut short");
    }
    IdeaCfb cfb(sessionKey);
    // The cipher keeps its own expanded subkeys, which its destructor wipes, so the returns below
    // need no cleanup for the key.
    wipe(sessionKey.data(), sessionKey.size());
    if (type != PacketTypeEncryptedData) return failed("the session key is not followed by encrypted data");
    if (!packets.empty()) return failed("the message goes on after its encrypted data");
    // Guards the prefix span and the fixed indexes 6 to 9 below.
    if (data.size() < EncryptedPrefixLength) return failed("the encrypted data packet is cut short");

    // The ten-byte prefix is a piece of its own; the data after it starts on a new block.
    std::vector<uint8_t> plain(data.begin(), data.end());
    cfb.decrypt({plain.data(), EncryptedPrefixLength});
    // Bytes 8 and 9 of the prefix repeat bytes 6 and 7, which shows up a wrong session key before
    // any packet is parsed. Two bytes leave a chance of about 1 in 65536 that a wrong key passes,
    // so the parsing after it must still cope with garbage.
    if (plain[6] != plain[8] || plain[7] != plain[9]) {
        wipe(plain.data(), plain.size());
        return failed("the session key does not open the data (a damaged message)");
    }
    // Has to be a second call: the first left the register holding the last eight ciphertext bytes
    // of the prefix, numbers 2 to 9, and a single run over everything would stay on the old block
    // boundaries and garble the data.
    cfb.decrypt({plain.data() + EncryptedPrefixLength, plain.size() - EncryptedPrefixLength});
    Result<DecryptedLiteral> result =
        plaintextOf({plain.data() + EncryptedPrefixLength, plain.size() - EncryptedPrefixLength}, limits);
    wipe(plain.data(), plain.size());
    return result;
}

} // namespace kax
