// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as an archive, opened from a file as the game opens its own,
// every file listed and looked up, and a few paths the input itself spells.

#include "storage/StorageArchive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Listing {
    const kax::StorageArchive* archive;
    uint32_t files = 0;
};

void lookUp(const kax::StorageArchive& archive, const std::string& path) {
    kax::ArchiveEntry entry(const_cast<kax::StorageArchive*>(&archive));
    if (!archive.lookup(path, entry)) return;
    // Touch the first and last byte: a range outside the mapping faults under the sanitizer.
    volatile uint8_t sink = 0;
    if (entry.dataSize > 0) sink = entry.data[0] ^ entry.data[entry.dataSize - 1];
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("archive", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();

    kax::StorageArchive archive;
    if (!archive.open(path)) return 0;
    Listing listing{&archive};
    archive.forEachFile(
        [](void* context, const std::string& name, uint32_t) {
            auto* l = static_cast<Listing*>(context);
            if (++l->files > 1000000) std::abort(); // the walk must stay bounded
            lookUp(*l->archive, name);
        },
        &listing);
    // Paths from the tail of the input, separators and all.
    const size_t tail = size < 64 ? size : 64;
    lookUp(archive, std::string(reinterpret_cast<const char*>(data + size - tail), tail).c_str());
    lookUp(archive, "Music/Intro.mp3");
    lookUp(archive, "a\\b/c");
    return 0;
}
