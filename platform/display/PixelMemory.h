#pragma once
// The zeroed memory of a surface's pixels. Large surfaces are placed on huge pages where the
// system offers them: blits walk the rows of several megabytes of sheets every frame, and with
// small pages nearly every row costs an address translation miss.

#include <cstddef>
#include <cstdint>

namespace kax {

class PixelMemory {
public:
    explicit PixelMemory(size_t size);
    ~PixelMemory();
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace kax
