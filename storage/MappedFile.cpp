#include "storage/MappedFile.h"

#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kax {

bool MappedFile::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    // Offsets in the archive are 32-bit: a larger file cannot be one.
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INT64_C(0xFFFFFFFF)) {
        close();
        return false;
    }
    size_ = static_cast<uint32_t>(st.st_size);
    if (size_ == 0) return true; // mmap refuses empty files; an empty view is still a valid file
    void* view = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
    if (view == MAP_FAILED) {
        close();
        return false;
    }
    madvise(view, size_, MADV_RANDOM);
    view_ = static_cast<const uint8_t*>(view);
    return true;
}

void MappedFile::close() {
    if (view_ != nullptr) munmap(const_cast<uint8_t*>(view_), size_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    view_ = nullptr;
    size_ = 0;
}

} // namespace kax
