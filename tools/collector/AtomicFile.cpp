// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/collector/AtomicFile.h"

#include "platform/system/SmallFile.h"
#include "platform/system/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

// Replaces a file by way of a temporary beside it, so the rename stays within one file system and
// a reader meets either the old content or the new. The path check runs first; a missing path, a
// regular file or a link passes it.
Result<> checkReplaceable(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return {};
    return Failure{"cannot write " + path + ": " + notAFileReason(st.st_mode) + "; it is left as it is"};
}

Result<> writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (Result<> replaceable = checkReplaceable(path); !replaceable) return replaceable;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return Failure{"cannot create " + temporary + ": " + std::strerror(errno)};
    // mkstemp creates the file with mode 0600, which would shut out a web server running as
    // another user.
    bool ok = fchmod(fd, 0644) == 0 && writeAll(fd, bytes);
    ok = fsync(fd) == 0 && ok;
    // close stands left of ok so that it runs after a failed step too; otherwise the descriptor
    // would leak.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok) return {};
    const std::string reason = "cannot write " + path + ": " + std::strerror(errno);
    unlink(temporary.c_str());
    return Failure{reason};
}

} // namespace kax
