// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/ProgramSwitch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace kax {

Failure switchToProgram(const std::string& program, int argc, const char* const* argv) {
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(program.c_str()));
    for (int i = 1; i < argc; ++i) arguments.push_back(const_cast<char*>(argv[i]));
    arguments.push_back(nullptr);
    std::fflush(nullptr); // what was written so far belongs before the other program's output
    execv(program.c_str(), arguments.data());
    return Failure{program + ": " + std::strerror(errno)};
}

} // namespace kax
