// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole small file (settings, keys, text) without trusting what is at the path: only a
// regular file is read, never more than a bound, and a FIFO or device in its place neither blocks
// nor streams without end.

#include <cstddef>
#include <string>

namespace kax {

enum class SmallFileStatus {
    Read,
    Missing,    // nothing at the path
    Unopenable, // there, but cannot be opened (permission denied, too many open files, ...)
    NotAFile,   // a folder, device, FIFO, socket or symlink loop
    TooLarge,   // more than the bound
    ReadError,  // opened, but reading failed
};

struct SmallFile {
    SmallFileStatus status = SmallFileStatus::Missing;
    std::string bytes;  // the contents when read
    std::string reason; // why not, for a message: "Permission denied", "a folder", ...
};

SmallFile readSmallFile(const std::string& path, size_t maxSize);

// What a file mode (stat's st_mode) that is no regular file stands for, for a message: "a FIFO, not a
// file", "a folder, not a file", ...
const char* notAFileReason(unsigned mode);

} // namespace kax
