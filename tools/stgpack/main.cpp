// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// stgpack: makes, lists and reads "stg2" archives.
//   stgpack create OUT.stg DIR    every file below DIR; subfolders become directory nodes
//   stgpack list ARCHIVE          one line per file: path, a tab, its size
//   stgpack cat ARCHIVE PATH      the file's bytes on standard output

#include "platform/system/Result.h"
#include "storage/ArchiveWriter.h"
#include "storage/StorageArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Command-line front end over the archive writer and reader, with one function per subcommand.
// Creating walks a folder tree into an ArchiveWriter, builds the archive in memory and puts it in
// place through a temporary file; listing and reading open an existing archive and send their
// results to standard output. Errors go to standard error, and the functions' results become the
// exit status: 0 for success, 1 for a failed operation, 2 for wrong arguments.
int fail(const std::string& reason) {
    std::fprintf(stderr, "stgpack: %s\n", reason.c_str());
    return 1;
}

// bytes is replaced, not appended to. Reaching the end of the file is the normal way out, so only
// bad(), a real read error, counts as a failure after opening.
bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Adds every regular file below dir (sorted, so the archive is reproducible); fails with the first
// file or folder that cannot be read or stored.
kax::Result<> addTree(kax::ArchiveWriter& writer, const std::string& dir, const std::string& prefix) {
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) return kax::Failure{"cannot read folder " + dir + ": " + std::strerror(errno)};
    std::vector<std::string> names;
    // Without skipping these two names the walk would descend into the same folder again and into
    // its parent.
    while (dirent* e = readdir(handle))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    // Closed before recursing, so a deep tree holds only one folder handle open at a time.
    closedir(handle);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string full = dir + "/" + name;
        struct stat st {};
        if (stat(full.c_str(), &st) != 0) return kax::Failure{"cannot read " + full};
        if (S_ISDIR(st.st_mode)) {
            // With DIR data, the file data/sub/a.png is stored as sub/a.png: full keeps the path
            // on disk, prefix the path in the archive.
            if (kax::Result<> added = addTree(writer, full, prefix + name + "/"); !added) return added;
        } else if (S_ISREG(st.st_mode)) {
            std::vector<uint8_t> bytes;
            if (!readFile(full, bytes)) return kax::Failure{"cannot read " + full};
            if (!writer.add(prefix + name, std::move(bytes))) return kax::Failure{"cannot store " + full};
        }
    }
    return {};
}

int create(const std::string& out, const std::string& dir) {
    kax::ArchiveWriter writer;
    if (const kax::Result<> added = addTree(writer, dir, ""); !added) return fail(added.reason());
    std::vector<uint8_t> bytes = writer.build();
    // 4294967295 bytes still pass; one more is refused before anything is written.
    if (bytes.size() > 0xFFFFFFFFu) return fail("archive larger than 4 GiB");
    const std::string temporary = out + ".tmp";
    {
        // The enclosing block ends the stream's life before the rename, which then moves a closed
        // file to OUT.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) return fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), out.c_str()) != 0) return fail("cannot write " + out);
    return 0;
}

int list(const std::string& path) {
    kax::StorageArchive archive;
    if (!archive.open(path)) return fail(path + " is not a readable archive");
    // Lines are printed while the walk runs, so a damaged archive can list some files before the
    // failure is reported.
    bool ok = archive.forEachFile(
        [](void*, const std::string& name, uint32_t size) { std::printf("%s\t%u\n", name.c_str(), size); },
        nullptr);
    return ok ? 0 : fail(path + " is damaged");
}

int cat(const std::string& path, const std::string& name) {
    kax::StorageArchive archive;
    if (!archive.open(path)) return fail(path + " is not a readable archive");
    kax::ArchiveEntry entry(&archive);
    if (!archive.lookup(name, entry)) return fail(name + " not found in " + path);
    if (entry.dataSize != 0 && std::fwrite(entry.data, 1, entry.dataSize, stdout) != entry.dataSize)
        return fail("cannot write to standard output");
    // Output is buffered, so a full disk may only show up at the flush.
    return std::fflush(stdout) == 0 ? 0 : fail("cannot write to standard output");
}

int usage() {
    std::fprintf(stderr, "usage: stgpack create OUT.stg DIR\n"
                         "       stgpack list ARCHIVE\n"
                         "       stgpack cat ARCHIVE PATH\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "create") return create(args[1], args[2]);
    if (args.size() == 2 && args[0] == "list") return list(args[1]);
    if (args.size() == 3 && args[0] == "cat") return cat(args[1], args[2]);
    return usage();
}
