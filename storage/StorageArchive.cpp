#include "storage/StorageArchive.h"

#include "storage/ArchiveFormat.h"
#include "storage/Bytes.h"

#include <cstring>

namespace kax {

const uint8_t* ArchiveEntry::map(uint32_t offset, uint32_t length, uint32_t*) {
    if (data == nullptr || !rangeInside(offset, length, dataSize)) return nullptr;
    return data + offset;
}

bool StorageArchive::open(const std::string& path) {
    if (!file_.open(path)) return false;
    const uint8_t* p = file_.view();
    bool valid = file_.size() > ArchiveHeaderSize && std::memcmp(p, ArchiveMagic, 4) == 0 &&
                 readLe32(p + 4) == ArchiveVersion;
    if (!valid) file_.close();
    return valid;
}

void StorageArchive::close() {
    file_.close();
}

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool namesEqual(const uint8_t* stored, const char* name, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
        if (foldAscii(char(stored[i])) != foldAscii(name[i])) return false;
    return true;
}

} // namespace

// Walks the bucket of one directory node; record receives the matching record's offset.
bool StorageArchive::findInNode(uint32_t node, const char* name, uint32_t length, uint32_t& record) const {
    const uint8_t* base = file_.view();
    const uint32_t size = file_.size();
    if (!rangeInside(node, ArchiveNodeSize, size)) return false;
    const uint32_t bits = base[node + NodeBucketBits];
    const uint32_t table = readLe32(base + node + NodeBucketTable);
    const uint32_t stride = readLe16(base + node + NodeRecordStride);
    if (bits > ArchiveMaxBucketBits || !rangeInside(table, uint64_t(ArchiveBucketSize) << bits, size))
        return false;

    const uint32_t hash = archiveNameHash(std::string_view(name, length));
    const uint32_t bucket = table + ArchiveBucketSize * (hash & ((uint64_t(1) << bits) - 1));
    const uint32_t first = readLe32(base + bucket);
    const uint32_t count = readLe32(base + bucket + 4);
    if (count == 0) return false;
    // Every record of the bucket must lie inside the file; a stride below the fixed record size
    // cannot belong to a valid node.
    if (stride < ArchiveRecordFixedSize ||
        !rangeInside(first, uint64_t(count - 1) * stride + ArchiveRecordFixedSize, size))
        return false;

    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = first + i * stride;
        const uint8_t* r = base + at;
        if (readLe32(r + RecordNameHash) != hash || readLe16(r + RecordNameLength) != length) continue;
        if (!rangeInside(uint64_t(at) + RecordName, length, size)) return false;
        if (namesEqual(r + RecordName, name, length)) {
            record = at;
            return true;
        }
    }
    return false;
}

bool StorageArchive::lookup(const char* path, ArchiveEntry& entry) const {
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

bool StorageArchive::walkNode(uint32_t node, const std::string& prefix, int depth, FileVisitor visit,
                              void* context) const {
    const uint8_t* base = file_.view();
    const uint32_t size = file_.size();
    if (depth > MaxDirectoryDepth || !rangeInside(node, ArchiveNodeSize, size)) return false;
    const uint32_t bits = base[node + NodeBucketBits];
    const uint32_t table = readLe32(base + node + NodeBucketTable);
    const uint32_t stride = readLe16(base + node + NodeRecordStride);
    if (bits > ArchiveMaxBucketBits || !rangeInside(table, uint64_t(ArchiveBucketSize) << bits, size))
        return false;
    bool ok = true;
    for (uint64_t b = 0; b < (uint64_t(1) << bits); ++b) {
        const uint8_t* bucket = base + table + ArchiveBucketSize * b;
        const uint32_t first = readLe32(bucket);
        const uint32_t count = readLe32(bucket + 4);
        if (count == 0) continue;
        if (stride < ArchiveRecordFixedSize ||
            !rangeInside(first, uint64_t(count - 1) * stride + ArchiveRecordFixedSize, size))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = first + i * stride;
            const uint8_t* r = base + at;
            const uint32_t length = readLe16(r + RecordNameLength);
            if (!rangeInside(uint64_t(at) + RecordName, length, size)) return false;
            std::string path = prefix + std::string(reinterpret_cast<const char*>(r + RecordName), length);
            const uint32_t dataOffset = readLe32(r + RecordDataOffset);
            if (r[RecordIsDirectory] != 0) {
                ok = walkNode(dataOffset, path + "/", depth + 1, visit, context) && ok;
            } else if (rangeInside(dataOffset, readLe32(r + RecordDataSize), size)) {
                visit(context, path, readLe32(r + RecordDataSize));
            } else {
                ok = false;
            }
        }
    }
    return ok;
}

bool StorageArchive::forEachFile(FileVisitor visit, void* context) const {
    if (!isOpen()) return false;
    return walkNode(readLe32(file_.view() + 8), "", 0, visit, context);
}

} // namespace kax
