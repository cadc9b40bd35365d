// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/OpenLink.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kax {

namespace {

// Starts program (searched on PATH) with one argument in a grandchild, so the browser is nobody's
// child to wait for; true when it could be executed.
bool startDetached(const std::string& program, const std::string& argument) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        setsid();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
        pid_t grandchild = 0;
        // The pipe closes on a successful exec: one byte back means the program could not be run.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const int failed = posix_spawnp(&grandchild, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        const char result = failed == 0 ? 0 : 1;
        (void)!write(ready[1], &result, 1);
        _exit(0);
    }
    close(ready[1]);
    char result = 1;
    const bool reported = read(ready[0], &result, 1) == 1;
    close(ready[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return reported && result == 0;
}

} // namespace

bool openLink(const std::string& target) {
    if (target.empty()) return false;
    std::vector<std::string> programs = {"xdg-open"};
    if (const char* browser = std::getenv("BROWSER"); browser != nullptr && *browser != '\0')
        programs.emplace_back(browser);
    programs.emplace_back("sensible-browser");
    for (const std::string& program : programs)
        if (startDetached(program, target)) return true;
    return false;
}

} // namespace kax
