// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hiscore/Passphrase.h"

#include "pgp/Wipe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kax {

namespace {

// One line without its line end, read a byte at a time so nothing past it is consumed.
PassphraseRead readLine(int fd) {
    // The result starts without text, so a read error returns nothing. End of input ends the line
    // just as a newline does, which makes an empty file an empty string.
    PassphraseRead result;
    std::string line;
    char c;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return result;
        if (n == 0 || c == '\n') break;
        // Tested before the append: 1024 bytes pass, the next one fails. A carriage return counts
        // too, as it is dropped only afterwards.
        if (line.size() == PassphraseMaxLength) {
            result.tooLong = true;
            wipe(line.data(), line.size());
            return result;
        }
        line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.text = std::move(line);
    return result;
}

} // namespace

PassphraseRead readPassphraseFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    PassphraseRead line = readLine(fd);
    close(fd);
    return line;
}

PassphraseRead readPassphraseFromTerminal(const char* prompt) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return {};
    termios saved{};
    const bool restore = tcgetattr(tty, &saved) == 0;
    if (restore) {
        // Only the echo bit is cleared, so line editing still works while typing.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    ssize_t ignored = write(tty, prompt, std::strlen(prompt));
    PassphraseRead line = readLine(tty);
    // With echo off the typed Enter does not move the cursor, so this does.
    ignored = write(tty, "\n", 1);
    (void)ignored;
    // Flushing also discards the unread rest of an overlong line, which the shell would otherwise
    // receive.
    if (restore) tcsetattr(tty, TCSAFLUSH, &saved);
    close(tty);
    return line;
}

} // namespace kax
