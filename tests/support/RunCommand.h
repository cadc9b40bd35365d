// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one of the project's programs as a player or a script would, for the tests of tools and of
// the game binary: the command's exit status and everything it printed.

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace kax {

struct CommandResult {
    int status = -1; // the exit status; -1 when the command did not exit normally
    std::string output;
};

// The command goes to /bin/sh; callers quote the paths they pass.
inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 256> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace kax
