// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/UserFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

Result<std::FILE*> createUserFile(const std::string& path) {
    // Non-blocking, so that a FIFO without a reader fails at once instead of waiting for one.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return Failure{errno == ELOOP ? "a link, not a file" : std::strerror(errno)};
    auto refuse = [fd](std::string reason) {
        ::close(fd);
        return Failure{std::move(reason)};
    };
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file");
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, O_WRONLY) != 0) return refuse(std::strerror(errno));
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) return refuse(std::strerror(errno));
    return file;
}

} // namespace kax
