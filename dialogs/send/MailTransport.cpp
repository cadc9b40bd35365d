// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/send/MailTransport.h"

#include "platform/system/WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kax {

namespace {

// Closes a descriptor at the end of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Waits for the child to end, at most until the deadline; its wait status, or nothing when it is
// still running then.
std::optional<int> waitUntil(pid_t child, std::chrono::steady_clock::time_point deadline) {
    // A descriptor that becomes readable when the child ends, so the wait needs no polling.
    FileDescriptor ended(int(syscall(SYS_pidfd_open, child, 0)));
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        if (done < 0 && errno != EINTR) return -1;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        if (ended.get() >= 0) {
            pollfd watch{ended.get(), POLLIN, 0};
            poll(&watch, 1, int(std::min<int64_t>(left, 1000)));
        } else {
            usleep(20000); // a kernel without pidfd_open
        }
    }
}

} // namespace

SendmailSearch SendmailSearch::system() {
    const char* path = std::getenv("PATH");
    return {path != nullptr ? path : "", {"/usr/sbin", "/usr/lib"}};
}

std::string findSendmail(const SendmailSearch& search) {
    std::vector<std::string> folders;
    std::istringstream path(search.pathVariable);
    // Empty PATH entries would mean the working directory; a mail program is not looked for there.
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
    folders.insert(folders.end(), search.folders.begin(), search.folders.end());
    for (const std::string& folder : folders)
        if (isExecutableFile(folder + "/sendmail")) return folder + "/sendmail";
    return {};
}

Result<> SendmailTransport::send(const std::string& message) {
    const std::string program = findSendmail(search_);
    if (program.empty()) return Failure{"no sendmail program on PATH or in the usual folders"};

    // The message lies in an anonymous file that becomes the program's standard input: nothing
    // blocks on a pipe, and a program that stops reading early cannot hurt this process.
    FileDescriptor input(memfd_create("highscore-mail", MFD_CLOEXEC));
    if (input.get() < 0) return Failure{std::string("memfd_create failed: ") + std::strerror(errno)};
    if (!writeAll(input.get(), message) || lseek(input.get(), 0, SEEK_SET) != 0)
        return Failure{std::string("writing the message failed: ") + std::strerror(errno)};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    // A process group of its own, so that what it starts (the SMTP client) ends with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-t"), const_cast<char*>("-i"),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return Failure{program + " could not be started: " + std::strerror(spawned)};

    std::optional<int> ended = waitUntil(child, std::chrono::steady_clock::now() + timeout_);
    if (!ended) {
        // Asked to end first; what does not end in a few seconds is killed.
        kill(-child, SIGTERM);
        if (!waitUntil(child, std::chrono::steady_clock::now() + std::chrono::seconds(3))) {
            kill(-child, SIGKILL);
            waitUntil(child, std::chrono::steady_clock::time_point::max());
        }
        kill(-child, SIGKILL); // anything of the group still left
        const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(timeout_).count();
        char waited[32];
        std::snprintf(waited, sizeof waited, "%g", seconds);
        return Failure{program + " did not finish within " + waited + " s and was ended"};
    }
    const int status = *ended;
    if (status < 0) return Failure{std::string("waitpid failed: ") + std::strerror(errno)};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status))
        return Failure{program + " exited with status " + std::to_string(WEXITSTATUS(status))};
    return Failure{program + " ended by signal " + std::to_string(WTERMSIG(status))};
}

} // namespace kax
