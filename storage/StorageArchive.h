// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's read-only data archive: one mapping of the whole file, files found by path.

#include "storage/DataSource.h"
#include "storage/MappedFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kax {

class StorageArchive;

// Why an archive that does not hold what its directory names is refused.
inline constexpr const char* ArchiveDamagedReason = "damaged: its directory names more than the file holds";

// One file of the archive as a DataSource; the bytes stay inside the archive's mapping.
class ArchiveEntry final : public DataSource {
public:
    ArchiveEntry() = default;
    explicit ArchiveEntry(StorageArchive* owner) : archive(owner) {}

    uint32_t size() const override { return dataSize; }
    const uint8_t* map(uint32_t offset, uint32_t length, uint32_t* token) override;
    void unmap(uint32_t) override {}

    StorageArchive* archive = nullptr; // set by the owner before lookup
    uint32_t dataSize = 0;             // 0 when no file was found
    const uint8_t* data = nullptr;     // null when no file was found
};

class StorageArchive {
public:
    StorageArchive();
    ~StorageArchive();
    StorageArchive(const StorageArchive&) = delete;
    StorageArchive& operator=(const StorageArchive&) = delete;

    // Maps the file and checks the header ("stg2", version 1, more than 12 bytes); fails with the
    // reason.
    Result<> open(const std::string& path);
    // A second archive of the same format whose files take the place of this one's files of the same
    // path (the files of another language); lookup tries it first. Opened after open, closed with it.
    // Every node, record and file its directory names must lie inside it: a lookup that failed in a
    // damaged translation would quietly fall back to the archive's own file of the other language.
    Result<> openTranslation(const std::string& path);
    void close();
    bool isOpen() const { return file_.view() != nullptr; }
    // Whether every node, record and file its directory names lies inside the file: an archive cut
    // short opens (its header is whole) but would fail its lookups one by one as they come.
    bool holdsItsDirectory() const;

    // Finds a file by its path ('/' or '\' separated, A-Z matched without case). Every offset, count,
    // name and data range is checked against the file: a damaged archive fails the lookup, never
    // reads outside the mapping. The entry is emptied first. A translation's file is found first.
    bool lookup(const char* path, ArchiveEntry& entry) const;
    bool lookup(const std::string& path, ArchiveEntry& entry) const { return lookup(path.c_str(), entry); }

    // Every file of the archive with its '/'-separated path, in storage order. False when a node
    // or record lies outside the file, or a directory node is reached twice (a cycle, or two entries
    // sharing it): each node is walked once, so the work stays bounded; what was found is reported.
    // The files of this archive only, not of its translation.
    using FileVisitor = void (*)(void* context, const std::string& path, uint32_t size);
    bool forEachFile(FileVisitor visit, void* context) const;

private:
    bool lookupOwn(const char* path, ArchiveEntry& entry) const;
    struct NodeView {
        uint32_t bits = 0, table = 0, stride = 0;
    };
    bool readNode(uint32_t node, NodeView& view) const;
    bool readBucket(const NodeView& node, uint64_t index, uint32_t& first, uint32_t& count) const;
    bool findInNode(uint32_t node, const char* name, uint32_t length, uint32_t& record) const;
    struct Walk;
    bool walkNode(uint32_t node, const std::string& prefix, int depth, Walk& walk) const;

    MappedFile file_;
    std::unique_ptr<StorageArchive> translation_;
};

} // namespace kax
