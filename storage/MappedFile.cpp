// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/MappedFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

Result<> MappedFile::open(const std::string& path) {
    close();
    // Non-blocking, so that a FIFO in the file's place does not wait for a writer; reads of a
    // regular file are not affected by it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Failure{std::strerror(errno)};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) return Failure{std::strerror(errno)};
    if (S_ISDIR(st.st_mode)) return Failure{"a folder, not a file"};
    if (!S_ISREG(st.st_mode)) return Failure{"not a regular file"};
    // Offsets in the archive are 32-bit: a larger file cannot be one.
    if (st.st_size > INT64_C(0xFFFFFFFF)) return Failure{"larger than 4 GiB"};
    const auto size = static_cast<uint32_t>(st.st_size);
    // One byte more than the size, to notice a file that grows while it is read.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(size) + 1]);
    size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.get() + done, size_t(size) + 1 - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure{std::strerror(errno)};
        if (n == 0 || (done += size_t(n)) > size) break;
    }
    if (done != size) return Failure{"changed its size while it was read"};
    if (size > 0) bytes_ = std::move(bytes);
    size_ = size;
    open_ = true;
    return {};
}

void MappedFile::close() {
    bytes_.reset();
    size_ = 0;
    open_ = false;
}

} // namespace kax
