// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// hiscore-compose DATA.TXT GAME NAME MAIL SCORE
// Writes the armoured, encrypted highscore message for the public-key record DATA.TXT to standard
// output, exactly as the game would mail it.

#include "pgp/HighscoreMessage.h"
#include "platform/system/SmallFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {
// The record is 352 bytes; a file far larger is some other file.
constexpr size_t MaxRecordSize = 1 << 16;
} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: hiscore-compose DATA.TXT GAME NAME MAIL SCORE\n";
        return 2;
    }
    // The score is sent as the game keeps it: a 32-bit value, written as a signed decimal.
    errno = 0;
    char* end = nullptr;
    long long score = std::strtoll(argv[5], &end, 10);
    if (errno != 0 || end == argv[5] || *end != '\0' || score < -2147483648LL || score > 4294967295LL) {
        std::cerr << "hiscore-compose: the score must be a 32-bit number\n";
        return 2;
    }

    kax::ComposedMessage message;
    const kax::SmallFile record = kax::readSmallFile(argv[1], MaxRecordSize);
    if (record.status == kax::SmallFileStatus::Missing) {
        message = kax::composeHighscoreMessage(static_cast<kax::DataSource*>(nullptr), argv[2], argv[3],
                                               argv[4], uint32_t(score));
    } else if (record.status != kax::SmallFileStatus::Read) {
        std::cerr << "hiscore-compose: " << argv[1] << ": " << record.reason << "\n";
        return 1;
    } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(record.bytes.data());
        message = kax::composeHighscoreMessage(std::span<const uint8_t>(bytes, record.bytes.size()), argv[2],
                                               argv[3], argv[4], uint32_t(score));
    }
    if (!message.ok()) {
        std::cerr << "hiscore-compose: " << argv[1] << ": " << kax::composeFailureText(message.failure)
                  << "\n";
        return 1;
    }
    std::fwrite(message.text.data(), 1, message.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
