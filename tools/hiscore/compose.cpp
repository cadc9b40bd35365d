// hiscore-compose DATA.TXT GAME NAME MAIL SCORE
// Writes the armoured, encrypted highscore message for the public-key record DATA.TXT to standard
// output, exactly as the game would mail it.

#include "highscore/crypto/HighscoreMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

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
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        message = kax::composeHighscoreMessage(static_cast<kax::DataSource*>(nullptr), argv[2], argv[3],
                                               argv[4], uint32_t(score));
    } else {
        std::vector<uint8_t> record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        message = kax::composeHighscoreMessage(std::span<const uint8_t>(record), argv[2], argv[3], argv[4],
                                               uint32_t(score));
    }
    if (!message.ok()) {
        std::cerr << "hiscore-compose: " << argv[1] << ": " << kax::composeFailureText(message.failure)
                  << "\n";
        return 1;
    }
    std::fwrite(message.text.data(), 1, message.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
