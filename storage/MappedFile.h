#pragma once
// A whole file mapped read-only into memory; the base of all archive offsets.

#include <cstdint>
#include <string>

namespace kax {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the existing file at path; false (and nothing open) when it cannot be opened or mapped.
    bool open(const std::string& path);
    // Unmaps and closes; harmless when nothing is open.
    void close();

    const uint8_t* view() const { return view_; }
    uint32_t size() const { return size_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    const uint8_t* view_ = nullptr;
    uint32_t size_ = 0;
};

} // namespace kax
