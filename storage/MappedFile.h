// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole file read into memory once, read-only; the base of all archive offsets. The bytes are the
// program's own from then on: a file replaced or cut short while the game runs (an update, a full
// disk) cannot take them away, as it would from a mapping (the next access would end the program
// with SIGBUS). A file that changes size while it is read does not open.

#include "platform/system/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kax {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Reads the existing regular file at path; fails (and nothing is open) with the reason when it
    // cannot be opened or read whole. Anything but a regular file (a FIFO, a device, a folder) is
    // refused without waiting on it.
    Result<> open(const std::string& path);
    // Lets the bytes go; harmless when nothing is open.
    void close();

    // Null for an empty file.
    const uint8_t* view() const { return bytes_.get(); }
    uint32_t size() const { return size_; }
    bool isOpen() const { return open_; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t size_ = 0;
    bool open_ = false;
};

} // namespace kax
