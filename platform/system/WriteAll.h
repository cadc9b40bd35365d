// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing every byte to a file descriptor, however often a signal interrupts the writes (the
// dialogs' mail and kept mail, the tools' keys and pages).

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace kax {

// False with errno set when a write fails (ENOSPC when one wrote nothing).
inline bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace kax
