// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds "stg2" archives: the tool stgpack and the tests' fixtures use it; the game only reads.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kax {

class ArchiveWriter {
public:
    // Adds a file; '/' in the path makes directory nodes. False for an empty component, a name of
    // more than 65535 bytes, or a path that uses a file as a directory or a directory as a file.
    bool add(const std::string& path, std::vector<uint8_t> bytes);
    // The whole archive.
    std::vector<uint8_t> build() const;

private:
    struct Directory {
        std::map<std::string, std::vector<uint8_t>> files;
        std::map<std::string, std::unique_ptr<Directory>> directories;
    };
    uint32_t writeNode(const Directory& dir, std::vector<uint8_t>& out) const;

    Directory root_;
};

// Bucket bits for a node of n entries: the smallest b with 2^b >= n, at most 16.
uint32_t archiveBucketBits(size_t entries);

} // namespace kax
