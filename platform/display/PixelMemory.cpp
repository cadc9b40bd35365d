/*
 * Allocates zeroed pixel memory, aligned to 2 MiB from a size of 1 MiB upwards and to 64 bytes
 * below that.
 */
#include "platform/display/PixelMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace kax {
namespace {

constexpr size_t HugePageSize = size_t(2) << 20;
constexpr size_t LineSize = 64;

} // namespace

PixelMemory::PixelMemory(size_t size) : size_(size) {
    const bool huge = size >= HugePageSize / 2;
    const size_t alignment = huge ? HugePageSize : LineSize;
    // Rounds up to whole units: 100 bytes become 128, and 1.5 MiB becomes 2 MiB. Size 0 still
    // allocates one unit.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    void* memory = nullptr;
    if (posix_memalign(&memory, alignment, rounded == 0 ? alignment : rounded) != 0) throw std::bad_alloc();
    if (huge) madvise(memory, rounded, MADV_HUGEPAGE); // a hint; small pages work as well
    data_ = static_cast<uint8_t*>(memory);
    std::memset(data_, 0, size);
}

PixelMemory::~PixelMemory() {
    std::free(data_);
}

} // namespace kax
