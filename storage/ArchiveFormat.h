// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "stg2" archive layout, shared by the reader and the writer (stgpack). All integers are
// little-endian and unaligned; offsets count from the first byte of the file.

#include <cstdint>
#include <string_view>

namespace kax {

inline constexpr char ArchiveMagic[4] = {'s', 't', 'g', '2'};
inline constexpr uint32_t ArchiveVersion = 1;
inline constexpr uint32_t ArchiveHeaderSize = 12;      // magic, version, root node offset
inline constexpr uint32_t ArchiveNodeSize = 16;        // bucket bits, bucket table, record stride
inline constexpr uint32_t ArchiveBucketSize = 8;       // first record, count
inline constexpr uint32_t ArchiveRecordFixedSize = 15; // the fixed fields before the name
inline constexpr uint32_t ArchiveMaxBucketBits = 31;

// Offsets inside a directory node and an entry record.
inline constexpr uint32_t NodeBucketBits = 0, NodeBucketTable = 2, NodeRecordStride = 14;
inline constexpr uint32_t RecordNameLength = 0, RecordNameHash = 2, RecordIsDirectory = 6, RecordDataSize = 7,
                          RecordDataOffset = 11, RecordName = 15;

// The system's single-character lower-case mapping of code page 1252: A-Z, the accented capitals
// 0xC0-0xDE except the multiplication sign 0xD7, and the four capitals placed in 0x80-0x9F.
constexpr uint8_t lowerCp1252(uint8_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return uint8_t(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

// Name hash of one path component: h = h ^ (h << 8) ^ s over the sign-extended lower-case bytes.
constexpr uint32_t archiveNameHash(std::string_view name) {
    uint32_t h = 0;
    for (char ch : name) {
        auto s = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(lowerCp1252(uint8_t(ch)))));
        h = h ^ (h << 8) ^ s;
    }
    return h;
}

static_assert(archiveNameHash("abc") == 0x00616260 && archiveNameHash("ABC") == 0x00616260);

} // namespace kax
