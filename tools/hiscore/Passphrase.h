// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The passphrase of the collector's secret key: the first line of a file, or typed at the
// terminal without echo. Both tools that handle the key ask for it the same way.

#include <cstddef>
#include <optional>
#include <string>

namespace kax {

// A passphrase is a line of text; a longer "line" is a wrong file (a binary, /dev/zero).
constexpr size_t PassphraseMaxLength = 1024;

struct PassphraseRead {
    std::optional<std::string> text; // nothing when it could not be read
    bool tooLong = false;            // the line ran past PassphraseMaxLength
};

// The first line of a file (or a pipe: --passphrase-file <(...)), without its line end.
PassphraseRead readPassphraseFile(const std::string& path);

// One line from the terminal with echo off, after the prompt; nothing when there is no terminal.
PassphraseRead readPassphraseFromTerminal(const char* prompt);

} // namespace kax
