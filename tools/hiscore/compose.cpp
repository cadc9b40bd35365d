// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// hiscore-compose [--run RUN.dem [--to ADDRESS]] DATA.TXT GAME NAME MAIL SCORE
// Writes the armoured, encrypted highscore message for the public-key record DATA.TXT to standard
// output, exactly as the game would mail it; with --run the whole mail the game sends, the run
// sealed beside the message. The texts are taken as UTF-8 and written in the game's code page.

#include "dialogs/send/MailMessage.h"
#include "pgp/HighscoreMessage.h"
#include "pgp/RunMessage.h"
#include "platform/system/SmallFile.h"
#include "platform/system/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The record is 352 bytes; a file far larger is some other file.
constexpr size_t MaxRecordSize = 1 << 16;

int usage() {
    std::cerr << "usage: hiscore-compose [--run RUN.dem [--to ADDRESS]] DATA.TXT GAME NAME MAIL SCORE\n";
    return 2;
}

int fail(const std::string& what, const std::string& reason) {
    std::cerr << "hiscore-compose: " << what << ": " << reason << "\n";
    return 1;
}

struct Request {
    std::optional<std::string> run, to;
    std::vector<std::string> operands;
};

std::optional<Request> parse(int argc, char** argv) {
    Request request;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::optional<std::string>* option = arg == "--run"  ? &request.run
                                             : arg == "--to" ? &request.to
                                                             : nullptr;
        if (option == nullptr) {
            request.operands.push_back(arg);
        } else if (i + 1 < argc && !*option) {
            *option = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    if (request.operands.size() != 5 || (request.to && !request.run)) return std::nullopt;
    return request;
}

// The text in the game's code page; nothing when it holds a character the game cannot write.
std::optional<std::string> gameText(const std::string& utf8) {
    std::string text = kax::utf8ToCp1252(utf8);
    if (kax::cp1252ToUtf8(text) != utf8) return std::nullopt;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Request> request = parse(argc, argv);
    if (!request) return usage();
    const std::vector<std::string>& operand = request->operands;
    // The score is sent as the game keeps it: a 32-bit value, written as a signed decimal.
    errno = 0;
    char* end = nullptr;
    long long score = std::strtoll(operand[4].c_str(), &end, 10);
    if (errno != 0 || end == operand[4].c_str() || *end != '\0' || score < -2147483648LL ||
        score > 4294967295LL) {
        std::cerr << "hiscore-compose: the score must be a 32-bit number\n";
        return 2;
    }
    std::string fields[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<std::string> text = gameText(operand[size_t(i) + 1]);
        if (!text)
            return fail(operand[size_t(i) + 1],
                        "a character that is not UTF-8 or not in the game's code page");
        fields[i] = *text;
    }

    const kax::SmallFile record = kax::readSmallFile(operand[0], MaxRecordSize);
    if (record.status != kax::SmallFileStatus::Read && record.status != kax::SmallFileStatus::Missing)
        return fail(operand[0], record.reason);
    const std::span<const uint8_t> recordBytes(reinterpret_cast<const uint8_t*>(record.bytes.data()),
                                               record.bytes.size());
    auto compose = [&]() {
        if (record.status == kax::SmallFileStatus::Missing)
            return kax::composeHighscoreMessage(static_cast<kax::DataSource*>(nullptr), fields[0], fields[1],
                                                fields[2], uint32_t(score));
        return kax::composeHighscoreMessage(recordBytes, fields[0], fields[1], fields[2], uint32_t(score));
    };
    const kax::Result<std::string> message = compose();
    if (!message) return fail(operand[0], message.reason());

    std::string out = *message;
    if (request->run) {
        const kax::SmallFile run = kax::readSmallFile(*request->run, kax::RunMessageMaxRunBytes);
        if (run.status != kax::SmallFileStatus::Read) return fail(*request->run, run.reason);
        const kax::Result<std::string> sealed = kax::sealRun(
            recordBytes,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(run.bytes.data()), run.bytes.size()));
        if (!sealed) return fail(*request->run, sealed.reason());
        kax::HighscoreMail mail;
        mail.to = request->to.value_or("");
        mail.body = *message;
        mail.run = *sealed;
        mail.time = int64_t(std::time(nullptr));
        mail.messageId = kax::newMessageId();
        const std::optional<std::string> formatted = kax::formatHighscoreMail(mail);
        if (!formatted) return fail(request->to.value_or(""), "not a plain mail address");
        out = *formatted;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
