// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/ArchiveWriter.h"

#include "storage/ArchiveFormat.h"
#include "storage/Bytes.h"

#include <algorithm>

namespace kax {

// Builds an archive in memory in two phases: add grows a tree of directories from slash-separated
// paths, then build lays that tree out depth first behind the header. For each directory,
// writeNode reserves the node, its hash buckets and its records in one run, then appends the
// contents and fills their offsets into the records. archiveBucketBits sizes the bucket table: 5
// entries give 3 bits, so 8 buckets, while 0 or 1 entry gives 0 bits and a single bucket.
uint32_t archiveBucketBits(size_t entries) {
    uint32_t bits = 0;
    while (bits < 16 && (size_t(1) << bits) < entries) ++bits;
    return bits;
}

// Handles one path component per pass, creating directories on the way down; the component without
// a slash after it is the file. Adding the same path again replaces the earlier bytes.
bool ArchiveWriter::add(const std::string& path, std::vector<uint8_t> bytes) {
    Directory* dir = &root_;
    size_t at = 0;
    for (;;) {
        size_t slash = path.find('/', at);
        std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (name.empty() || name.size() > 0xFFFF) return false;
        if (slash == std::string::npos) {
            if (dir->directories.count(name) != 0) return false;
            dir->files[name] = std::move(bytes);
            return true;
        }
        if (dir->files.count(name) != 0) return false;
        auto& sub = dir->directories[name];
        if (!sub) sub = std::make_unique<Directory>();
        dir = sub.get();
        at = slash + 1;
    }
}

namespace {

struct PendingRecord {
    std::string name;
    uint32_t hash;
    bool isDirectory;
    // Borrowed from the writer's tree; isDirectory decides which type writeNode casts it back to.
    const void* child; // the file's bytes or the sub-directory
};

void append(std::vector<uint8_t>& out, size_t count) {
    out.resize(out.size() + count, 0);
}

} // namespace

uint32_t ArchiveWriter::writeNode(const Directory& dir, std::vector<uint8_t>& out) const {
    std::vector<PendingRecord> records;
    for (const auto& [name, bytes] : dir.files)
        records.push_back({name, archiveNameHash(name), false, &bytes});
    for (const auto& [name, sub] : dir.directories)
        records.push_back({name, archiveNameHash(name), true, sub.get()});

    const uint32_t bits = archiveBucketBits(records.size());
    const uint32_t mask = (1u << bits) - 1;
    // Sorting by bucket puts a bucket's records next to each other, so a first offset and a count
    // describe it. Stability keeps ties in map order, files first, which makes the output
    // repeatable.
    std::stable_sort(records.begin(), records.end(),
                     [mask](const auto& a, const auto& b) { return (a.hash & mask) < (b.hash & mask); });
    size_t longest = 0;
    for (const auto& r : records) longest = std::max(longest, r.name.size());
    // Records share one size, set by the longest name: with 9 bytes it is 15 + 9 = 24, and shorter
    // names are padded with zeros.
    const auto stride = static_cast<uint32_t>(ArchiveRecordFixedSize + longest);

    const auto node = static_cast<uint32_t>(out.size());
    append(out, ArchiveNodeSize);
    const auto table = static_cast<uint32_t>(out.size());
    append(out, size_t(ArchiveBucketSize) << bits);
    const auto firstRecord = static_cast<uint32_t>(out.size());
    append(out, size_t(stride) * records.size());

    out[node + NodeBucketBits] = uint8_t(bits);
    writeLe32(&out[node + NodeBucketTable], table);
    writeLe16(&out[node + NodeRecordStride], uint16_t(stride));
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t bucket = table + ArchiveBucketSize * (records[i].hash & mask);
        // A zero count marks the bucket's first record, whose offset is stored once; unused
        // buckets keep the zeros from append.
        if (readLe32(&out[bucket + 4]) == 0) writeLe32(&out[bucket], firstRecord + uint32_t(i) * stride);
        writeLe32(&out[bucket + 4], readLe32(&out[bucket + 4]) + 1);
    }

    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t at = firstRecord + uint32_t(i) * stride;
        const PendingRecord& r = records[i];
        writeLe16(&out[at + RecordNameLength], uint16_t(r.name.size()));
        writeLe32(&out[at + RecordNameHash], r.hash);
        out[at + RecordIsDirectory] = r.isDirectory ? 1 : 0;
        std::copy(r.name.begin(), r.name.end(), out.begin() + at + RecordName);
        // Collected in locals because appending contents can reallocate out; the record is indexed
        // afresh afterwards. A directory's size stays 0.
        uint32_t dataOffset = 0;
        uint32_t dataSize = 0;
        if (r.isDirectory) {
            dataOffset = writeNode(*static_cast<const Directory*>(r.child), out);
        } else {
            const auto& bytes = *static_cast<const std::vector<uint8_t>*>(r.child);
            dataOffset = static_cast<uint32_t>(out.size());
            dataSize = static_cast<uint32_t>(bytes.size());
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        writeLe32(&out[at + RecordDataSize], dataSize);
        writeLe32(&out[at + RecordDataOffset], dataOffset);
    }
    return node;
}

std::vector<uint8_t> ArchiveWriter::build() const {
    std::vector<uint8_t> out(ArchiveHeaderSize, 0);
    std::copy(std::begin(ArchiveMagic), std::end(ArchiveMagic), out.begin());
    writeLe32(&out[4], ArchiveVersion);
    // The header is reserved beforehand so that offsets count from the start of the file.
    const uint32_t root = writeNode(root_, out);
    writeLe32(&out[8], root);
    return out;
}

} // namespace kax
