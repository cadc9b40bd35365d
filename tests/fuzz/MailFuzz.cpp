// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a mail (or an mbox of them) reaching the collector. The mail,
// MIME and armour readers must never fail on them, an armoured block that reads must come back the
// same through the writer, and what the parts hold goes through the message reader (the first as a
// score, the others as runs) with a key of our own.

#include "pgp/Armour.h"
#include "pgp/RunMessage.h"
#include "tools/collector/HighscoreReader.h"
#include "tools/collector/MailParts.h"
#include "tools/collector/ReceivedMail.h"
#include "tools/hiscore/CollectorKey.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A 256-bit key made for these runs only (so small that it protects nothing); the seeds hold
// messages to it.
const uint8_t FuzzKeyFile[] = {
    0x95, 0x00, 0x8a, 0x03, 0x6b, 0x25, 0xfa, 0x45, 0x00, 0x00, 0x01, 0x01, 0x00, 0xa6, 0x5d, 0x7d, 0x20,
    0xe1, 0x19, 0x69, 0x35, 0x1e, 0x4c, 0xd7, 0x25, 0x6b, 0xb0, 0x0b, 0x18, 0xdd, 0x0f, 0x9c, 0x31, 0xe2,
    0xb2, 0x22, 0x9c, 0x0e, 0x2b, 0x53, 0x9b, 0xf1, 0x10, 0xdf, 0x9d, 0x00, 0x11, 0x01, 0x00, 0x01, 0x00,
    0x01, 0x00, 0x96, 0x5e, 0x1b, 0xb1, 0xf3, 0x23, 0x07, 0x9f, 0x96, 0x42, 0x77, 0x97, 0x80, 0x0c, 0xff,
    0x09, 0x45, 0x11, 0x25, 0x7c, 0xff, 0xdd, 0x62, 0x6c, 0xfd, 0xf7, 0x02, 0xbb, 0x72, 0xeb, 0x77, 0x55,
    0x00, 0x80, 0xc0, 0x59, 0x32, 0x6a, 0x9f, 0x42, 0xee, 0x96, 0xb7, 0x7d, 0x5d, 0xab, 0x04, 0xf5, 0x42,
    0x77, 0x00, 0x80, 0xdd, 0x6b, 0x1f, 0x0a, 0x98, 0x55, 0x79, 0x76, 0x1f, 0x42, 0xf0, 0x0e, 0xa3, 0xe9,
    0xbf, 0x8b, 0x00, 0x80, 0x9d, 0x12, 0xb0, 0x2a, 0xa2, 0xa5, 0xf3, 0x70, 0xee, 0x97, 0xb5, 0x8f, 0xd3,
    0x94, 0xcd, 0x38, 0x29, 0xe4, 0xb4, 0x04, 0x66, 0x75, 0x7a, 0x7a};

struct FuzzKey {
    std::optional<kax::SecretKeyOperation> operation;
    std::vector<uint8_t> id;
};

const FuzzKey& fuzzKey() {
    static const FuzzKey key = [] {
        const kax::Result<kax::CollectorKey> read = kax::readSecretKey(FuzzKeyFile, std::nullopt);
        if (!read) std::abort();
        FuzzKey made{kax::SecretKeyOperation::of(*read), kax::keyIdentifierOf(read->n)};
        if (!made.operation) std::abort();
        return made;
    }();
    return key;
}

void readScore(std::string_view text) {
    const kax::Result<std::vector<uint8_t>> binary = kax::dearmourMessage(text);
    if (!binary) return;
    kax::MemoryStream stream;
    for (uint8_t b : *binary) stream.appendByte(b);
    const kax::Result<std::vector<uint8_t>> again = kax::dearmourMessage(kax::armourMessage(stream));
    if (!again || *again != *binary) std::abort();
    const FuzzKey& key = fuzzKey();
    const kax::Result<std::vector<uint8_t>> body =
        kax::decryptHighscoreMessage(*binary, *key.operation, key.id);
    if (body) (void)kax::readHighscoreFields(*body);
}

void readMessage(std::string_view text) {
    const kax::Result<kax::ReceivedMail> mail = kax::parseReceivedMail(text);
    if (!mail) return;
    (void)kax::messageIdOf(*mail);
    (void)kax::senderAddressOf(*mail);
    (void)kax::receivedTimeOf(*mail);
    const kax::Result<std::vector<kax::MailPart>> parts = kax::mailParts(*mail);
    if (!parts) return;
    readScore(parts->front().text);
    const FuzzKey& key = fuzzKey();
    for (size_t i = 1; i < parts->size(); ++i)
        (void)kax::openRun((*parts)[i].text, key.id, [&key](std::span<const uint8_t> number) {
            return key.operation->decrypt(number);
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readMessage(text);
    for (std::string_view message : kax::splitMbox(text)) readMessage(message);
    return 0;
}
