// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only byte source: how every reader of the program reaches a file's bytes without copying.

#include <cstdint>

namespace kax {

class DataSource {
public:
    virtual ~DataSource() = default;
    // Number of bytes.
    virtual uint32_t size() const = 0;
    // The bytes from offset on, or null when [offset, offset + length) lies outside the source. The
    // token, when the source sets it, goes back to unmap.
    virtual const uint8_t* map(uint32_t offset, uint32_t length, uint32_t* token) = 0;
    virtual void unmap(uint32_t token) = 0;
};

// A scoped mapping of a DataSource range: release (or the destructor) hands it back.
class MappedRange {
public:
    MappedRange() = default;
    ~MappedRange() { release(); }
    MappedRange(const MappedRange&) = delete;
    MappedRange& operator=(const MappedRange&) = delete;

    const uint8_t* map(DataSource& source, uint32_t offset, uint32_t length);
    void release();
    const uint8_t* pointer() const { return pointer_; }

private:
    DataSource* source_ = nullptr;
    uint32_t token_ = 0;
    const uint8_t* pointer_ = nullptr;
};

// A view of bytes held elsewhere (a buffer, a test fixture); map checks the range.
class MemorySource final : public DataSource {
public:
    MemorySource() = default;
    MemorySource(const void* data, uint32_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    uint32_t size() const override { return size_; }
    const uint8_t* map(uint32_t offset, uint32_t length, uint32_t* token) override;
    void unmap(uint32_t) override {}

private:
    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

// Whether [offset, offset + length) lies inside a block of size bytes, without overflow.
constexpr bool rangeInside(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

} // namespace kax
