// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/HighscoreReader.h"

#include "pgp/Idea.h"
#include "pgp/PacketReader.h"
#include "pgp/Wipe.h"
#include "platform/system/Text.h"
#include "storage/Bytes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kax {

namespace {

constexpr uint8_t PacketTypeSessionKey = 1;
constexpr uint8_t PacketTypeEncryptedData = 9;
constexpr uint8_t PacketTypeLiteralData = 11;
constexpr uint8_t PacketTypeCompressedData = 8;
constexpr uint8_t AlgorithmRsa = 1;
constexpr uint8_t CipherIdea = 1;
constexpr size_t SessionKeyLength = 16;
constexpr size_t EncryptedPrefixLength = 10;

DecryptedMessage failed(std::string reason) {
    return {{}, std::move(reason)};
}

// The session key from the block 00 02 <nonzero padding> 00 01 <16 key bytes> <2-byte sum>.
std::string sessionKeyOf(const std::vector<uint8_t>& block, IdeaKey& key) {
    const size_t tail = 1 + 1 + SessionKeyLength + 2; // the zero, the cipher, the key, the sum
    if (block.size() < 2 + tail || block[0] != 0 || block[1] != 2)
        return "the session key does not decrypt with this key (a damaged message)";
    const auto zero = std::find(block.begin() + 2, block.end(), 0);
    if (size_t(block.end() - zero) != tail)
        return "the session key does not decrypt with this key (a damaged message)";
    if (zero[1] != CipherIdea) return "the message's cipher is not IDEA";
    std::copy(zero + 2, zero + 2 + long(SessionKeyLength), key.begin());
    uint16_t sum = 0;
    for (uint8_t b : key) sum = uint16_t(sum + b);
    if (readBe16(&*(zero + 2 + long(SessionKeyLength))) != sum) {
        wipe(key.data(), key.size());
        return "the session key's checksum is wrong";
    }
    return {};
}

// The body of the literal data packet that fills the decrypted data exactly.
DecryptedMessage literalBody(std::span<const uint8_t> plain) {
    PacketReader packets(plain);
    uint8_t type = 0, mode = 0, nameLength = 0;
    std::span<const uint8_t> literal, name, time;
    if (!packets.packet(type, literal))
        return failed("the decrypted data is not a packet (a damaged message)");
    if (type == PacketTypeCompressedData) return failed("the data is compressed, which the game never sends");
    if (type != PacketTypeLiteralData) return failed("the decrypted data holds no literal data packet");
    if (!packets.empty()) return failed("the decrypted data goes on after its literal data packet");
    PacketReader in(literal);
    if (!in.byte(mode) || !in.byte(nameLength) || !in.take(nameLength, name) || !in.take(4, time))
        return failed("the literal data packet is cut short");
    if (mode != 'b' && mode != 't') return failed("the literal data packet has an unknown mode");
    std::span<const uint8_t> body;
    in.take(literal.size() - 6 - nameLength, body);
    return {{body.begin(), body.end()}, {}};
}

bool isControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

// A decimal number as "%d" writes a signed 32-bit value: no sign but "-", no leading zero.
std::optional<int32_t> parseScore(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative)))
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return int32_t(value);
}

} // namespace

std::vector<uint8_t> keyIdentifierOf(std::span<const uint8_t> modulus) {
    std::vector<uint8_t> id(8, 0);
    const size_t count = std::min<size_t>(8, modulus.size());
    std::copy(modulus.end() - long(count), modulus.end(), id.end() - long(count));
    return id;
}

DecryptedMessage decryptHighscoreMessage(std::span<const uint8_t> message, const SecretKeyOperation& key,
                                         std::span<const uint8_t> keyId) {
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
    if (!std::equal(id.begin(), id.end(), keyId.begin(), keyId.end()))
        return failed("the message is for another key (" + hexText(id, HexCase::Upper) + ")");
    if (algorithm != AlgorithmRsa) return failed("the session key is not encrypted with RSA");

    std::optional<std::vector<uint8_t>> block = key.decrypt(number);
    if (!block) return failed("the session key does not decrypt with this key (a damaged message)");
    IdeaKey sessionKey{};
    std::string reason = sessionKeyOf(*block, sessionKey);
    wipe(block->data(), block->size());
    if (!reason.empty()) return failed(reason);

    if (!packets.packet(type, data)) return failed("the encrypted data packet is damaged or cut short");
    if (type != PacketTypeEncryptedData) return failed("the session key is not followed by encrypted data");
    if (!packets.empty()) return failed("the message goes on after its encrypted data");
    if (data.size() < EncryptedPrefixLength) return failed("the encrypted data packet is cut short");

    // The ten-byte prefix is a piece of its own; the data after it starts on a new block.
    std::vector<uint8_t> plain(data.begin(), data.end());
    IdeaCfb cfb(sessionKey);
    wipe(sessionKey.data(), sessionKey.size());
    cfb.decrypt({plain.data(), EncryptedPrefixLength});
    if (plain[6] != plain[8] || plain[7] != plain[9]) {
        wipe(plain.data(), plain.size());
        return failed("the session key does not open the data (a damaged message)");
    }
    cfb.decrypt({plain.data() + EncryptedPrefixLength, plain.size() - EncryptedPrefixLength});
    DecryptedMessage result =
        literalBody({plain.data() + EncryptedPrefixLength, plain.size() - EncryptedPrefixLength});
    wipe(plain.data(), plain.size());
    return result;
}

HighscoreFieldsRead readHighscoreFields(std::span<const uint8_t> body) {
    HighscoreFieldsRead read;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    std::vector<std::string_view> lines;
    for (size_t from = 0;;) {
        const size_t end = text.find("\r\n", from);
        lines.push_back(
            text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) break;
        from = end + 2;
    }
    if (lines.size() != 4) {
        read.failure = "the message does not hold the game's four lines";
        return read;
    }
    static constexpr const char* FieldNames[] = {"game name", "name", "mail address"};
    std::string* fields[] = {&read.game, &read.name, &read.mail};
    for (size_t i = 0; i < 3; ++i) {
        const std::string_view field = lines[i];
        std::string problem;
        if (field.empty())
            problem = "is empty";
        else if (field.size() > HighscoreReaderFieldMaxLength)
            problem = "is longer than " + std::to_string(HighscoreReaderFieldMaxLength) + " characters";
        else if (std::any_of(field.begin(), field.end(), [](char c) { return isControl(uint8_t(c)); }))
            problem = "holds a control character";
        if (!problem.empty()) {
            read.failure = std::string("the ") + FieldNames[i] + " " + problem;
            return read;
        }
        *fields[i] = cp1252ToUtf8(std::string(field));
    }
    const std::optional<int32_t> score = parseScore(lines[3]);
    if (!score) {
        read.failure = "the score is not a number in the table's range";
        return read;
    }
    read.score = *score;
    return read;
}

} // namespace kax
