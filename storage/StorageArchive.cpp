// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/StorageArchive.h"

#include "storage/ArchiveFormat.h"
#include "storage/Bytes.h"

#include <cstring>
#include <unordered_set>

namespace kax {

// Finds files by path in an archive held whole in memory and hands out pointers into it, without
// copying. A lookup hashes each path component, searches one bucket of the current directory node,
// and follows the matching record to the next node or to the file's data. The full walk visits the
// buckets of each node it reaches instead, and serves to list the files and to vet a translation.
// Both go through readNode and then readBucket, which check offsets against the file size before
// records are read. Entries point into the archive's bytes, so they must not be used after it
// closes.
const uint8_t* ArchiveEntry::map(uint32_t offset, uint32_t length, uint32_t*) {
    if (data == nullptr || !rangeInside(offset, length, dataSize)) return nullptr;
    return data + offset;
}

StorageArchive::StorageArchive() = default;
StorageArchive::~StorageArchive() = default;

Result<> StorageArchive::open(const std::string& path) {
    if (Result<> read = file_.open(path); !read) return read;
    const uint8_t* p = file_.view();
    // The size test comes first: it keeps the header reads inside the buffer, and an empty file
    // has a null view. On a mismatch the file is closed again, so isOpen implies a whole, accepted
    // header.
    if (file_.size() > ArchiveHeaderSize && std::memcmp(p, ArchiveMagic, 4) == 0 &&
        readLe32(p + 4) == ArchiveVersion)
        return {};
    file_.close();
    return Failure{"not an archive of the game, or of another version"};
}

Result<> StorageArchive::openTranslation(const std::string& path) {
    if (!isOpen()) return Failure{"no archive to translate"};
    // The candidate is opened and walked in full before it replaces translation_, so a failure
    // leaves any earlier translation in use.
    auto translation = std::make_unique<StorageArchive>();
    if (Result<> opened = translation->open(path); !opened) return opened;
    if (!translation->holdsItsDirectory()) return Failure{ArchiveDamagedReason};
    translation_ = std::move(translation);
    return {};
}

void StorageArchive::close() {
    translation_.reset();
    file_.close();
}

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Folds A-Z only, while the hash also folds the accented capitals of code page 1252. Names that
// differ only in the case of an accented letter therefore share a hash but do not match here.
bool namesEqual(const uint8_t* stored, const char* name, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
        if (foldAscii(char(stored[i])) != foldAscii(name[i])) return false;
    return true;
}

} // namespace

bool StorageArchive::readNode(uint32_t node, NodeView& view) const {
    const uint8_t* base = file_.view();
    if (!rangeInside(node, ArchiveNodeSize, file_.size())) return false;
    view.bits = base[node + NodeBucketBits];
    view.table = readLe32(base + node + NodeBucketTable);
    view.stride = readLe16(base + node + NodeRecordStride);
    // The bits are checked before they are used as a shift. At the limit of 31 the table takes 8
    // << 31 = 2^34 bytes, which needs the 64-bit arithmetic.
    return view.bits <= ArchiveMaxBucketBits &&
           rangeInside(view.table, uint64_t(ArchiveBucketSize) << view.bits, file_.size());
}

// Every record of the bucket must lie inside the file; a stride below the fixed record size cannot
// belong to a valid node.
bool StorageArchive::readBucket(const NodeView& node, uint64_t index, uint32_t& first,
                                uint32_t& count) const {
    // Needs a node that readNode accepted and an index below 1 << bits; the table's range is not
    // checked again here.
    const uint8_t* bucket = file_.view() + node.table + ArchiveBucketSize * index;
    first = readLe32(bucket);
    count = readLe32(bucket + 4);
    // An empty bucket may hold any first offset. Otherwise the last record needs only its fixed
    // part: 3 records of stride 20 must have 2 * 20 + 15 = 55 bytes from first. The names are not
    // covered, so callers check each one.
    return count == 0 ||
           (node.stride >= ArchiveRecordFixedSize &&
            rangeInside(first, uint64_t(count - 1) * node.stride + ArchiveRecordFixedSize, file_.size()));
}

// Walks the bucket of one directory node; record receives the matching record's offset.
bool StorageArchive::findInNode(uint32_t node, const char* name, uint32_t length, uint32_t& record) const {
    NodeView view;
    if (!readNode(node, view)) return false;
    const uint32_t hash = archiveNameHash(std::string_view(name, length));
    uint32_t first = 0, count = 0;
    // The low bits of the hash select the bucket: with 3 bits, hash & 7 gives 0..7; with 0 bits,
    // the single bucket 0.
    if (!readBucket(view, hash & ((uint64_t(1) << view.bits) - 1), first, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        // Cannot wrap around: readBucket has shown that every record starts inside a file whose
        // size fits 32 bits.
        const uint32_t at = first + i * view.stride;
        const uint8_t* r = file_.view() + at;
        if (readLe32(r + RecordNameHash) != hash || readLe16(r + RecordNameLength) != length) continue;
        if (!rangeInside(uint64_t(at) + RecordName, length, file_.size())) return false;
        if (namesEqual(r + RecordName, name, length)) {
            record = at;
            return true;
        }
    }
    return false;
}

bool StorageArchive::lookup(const char* path, ArchiveEntry& entry) const {
    // lookupOwn empties the entry on entry, so a miss in the translation leaves nothing behind for
    // the second search.
    return (translation_ && translation_->lookupOwn(path, entry)) || lookupOwn(path, entry);
}

bool StorageArchive::lookupOwn(const char* path, ArchiveEntry& entry) const {
    entry.dataSize = 0;
    entry.data = nullptr;
    if (path == nullptr || !isOpen()) return false;
    const uint8_t* base = file_.view();
    uint32_t node = readLe32(base + 8);
    const char* at = path;
    for (;;) {
        const char* end = at;
        while (*end != '\0' && !isSeparator(*end)) ++end;
        const auto length = static_cast<uint32_t>(end - at);
        uint32_t record = 0;
        // Name lengths are stored in 16 bits, so a longer component cannot match any record.
        if (length > 0xFFFF || !findInNode(node, at, length, record)) return false;
        const uint8_t* r = base + record;
        const uint32_t dataOffset = readLe32(r + RecordDataOffset);
        if (*end == '\0') {
            const uint32_t dataSize = readLe32(r + RecordDataSize);
            if (!rangeInside(dataOffset, dataSize, file_.size())) return false;
            entry.dataSize = dataSize;
            entry.data = base + dataOffset;
            return true;
        }
        // For a directory record the data offset is the offset of its node, which the next round
        // searches. Runs of separators count as one, so "a//b" finds what "a/b" does.
        if (r[RecordIsDirectory] == 0) return false;
        while (isSeparator(*end)) ++end;
        if (*end == '\0') return false; // a path may not end with a separator
        node = dataOffset;
        at = end;
    }
}

} // namespace kax

namespace kax {

namespace {
constexpr int MaxDirectoryDepth = 64; // deeper nesting can only come from a cycle of nodes
}

// One instance is shared by the whole recursion of a forEachFile call, so a node reached again by
// any route is noticed.
struct StorageArchive::Walk {
    FileVisitor visit;
    void* context;
    std::unordered_set<uint32_t> seen; // directory nodes already walked
};

bool StorageArchive::walkNode(uint32_t node, const std::string& prefix, int depth, Walk& walk) const {
    NodeView view;
    if (depth > MaxDirectoryDepth || !walk.seen.insert(node).second || !readNode(node, view)) return false;
    const uint8_t* base = file_.view();
    bool ok = true;
    for (uint64_t b = 0; b < (uint64_t(1) << view.bits); ++b) {
        uint32_t first = 0, count = 0;
        // A bad bucket ends this node at once, whereas a bad file range or a failed subdirectory
        // below only clears ok and lets the remaining records be visited.
        if (!readBucket(view, b, first, count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = first + i * view.stride;
            const uint8_t* r = base + at;
            const uint32_t length = readLe16(r + RecordNameLength);
            if (!rangeInside(uint64_t(at) + RecordName, length, file_.size())) return false;
            std::string path = prefix + std::string(reinterpret_cast<const char*>(r + RecordName), length);
            const uint32_t dataOffset = readLe32(r + RecordDataOffset);
            const uint32_t dataSize = readLe32(r + RecordDataSize);
            if (r[RecordIsDirectory] != 0)
                ok = walkNode(dataOffset, path + "/", depth + 1, walk) && ok;
            else if (rangeInside(dataOffset, dataSize, file_.size()))
                walk.visit(walk.context, path, dataSize);
            else
                ok = false;
        }
    }
    return ok;
}

bool StorageArchive::holdsItsDirectory() const {
    // The visitor does nothing; only the walk's verdict on the ranges matters.
    return forEachFile([](void*, const std::string&, uint32_t) {}, nullptr);
}

bool StorageArchive::forEachFile(FileVisitor visit, void* context) const {
    if (!isOpen()) return false;
    Walk walk{visit, context, {}};
    return walkNode(readLe32(file_.view() + 8), "", 0, walk);
}

} // namespace kax
