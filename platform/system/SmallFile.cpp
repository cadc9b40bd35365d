// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/SmallFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

// Reads a whole regular file into memory under a size bound, giving each failure a status and a
// reason but no bytes. Type and size are checked on the open descriptor, so they describe the very
// file being read. The mode must already be known not to be regular, since the last case takes
// whatever is left for a device.
const char* notAFileReason(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    return "a device, not a file";
}

namespace {

SmallFile failure(SmallFileStatus status, std::string reason) {
    return {status, {}, std::move(reason)};
}

} // namespace

SmallFile readSmallFile(const std::string& path, size_t maxSize) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return failure(SmallFileStatus::Missing, std::strerror(error));
        // A loop of links or a socket already fails in open, so neither reaches the type check
        // below.
        if (error == ELOOP || error == ENXIO) return failure(SmallFileStatus::NotAFile, std::strerror(error));
        return failure(SmallFileStatus::Unopenable, std::strerror(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) return failure(SmallFileStatus::ReadError, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failure(SmallFileStatus::NotAFile, notAFileReason(st.st_mode));
    if (uint64_t(st.st_size) > maxSize)
        return failure(SmallFileStatus::TooLarge, "larger than " + std::to_string(maxSize) + " bytes");

    // The size may change while reading: read up to one byte past the bound to notice growth.
    SmallFile file{SmallFileStatus::Read, {}, {}};
    // The spare byte leaves room for the read that reports the end, so an unchanged file needs no
    // second allocation.
    file.bytes.resize(size_t(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        if (done == file.bytes.size()) {
            if (done > maxSize)
                return failure(SmallFileStatus::TooLarge,
                               "larger than " + std::to_string(maxSize) + " bytes");
            // Always grows by at least one byte, as a zero-length read would pass for the end of
            // the file. With a bound of 100, a full buffer of 11 becomes 86, then 101.
            file.bytes.resize(std::min(done * 2 + 64, maxSize + 1));
        }
        const ssize_t n = ::read(fd, file.bytes.data() + done, file.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(SmallFileStatus::ReadError, std::strerror(errno));
        if (n == 0) break;
        done += size_t(n);
    }
    // Drops the unused room, also when the file shrank meanwhile.
    file.bytes.resize(done);
    return file;
}

} // namespace kax
