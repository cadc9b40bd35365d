// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/DataSource.h"

namespace kax {

// Serves byte ranges as pointers: MappedRange holds one mapping at a time and returns the old one
// before taking the next, while MemorySource points straight into its buffer.
const uint8_t* MappedRange::map(DataSource& source, uint32_t offset, uint32_t length) {
    release();
    source_ = &source;
    pointer_ = source.map(offset, length, &token_);
    return pointer_;
}

void MappedRange::release() {
    // After a failed map pointer_ is null, so nothing is unmapped.
    if (pointer_ != nullptr) source_->unmap(token_);
    source_ = nullptr;
    token_ = 0;
    pointer_ = nullptr;
}

const uint8_t* MemorySource::map(uint32_t offset, uint32_t length, uint32_t*) {
    if (data_ == nullptr || !rangeInside(offset, length, size_)) return nullptr;
    return data_ + offset;
}

} // namespace kax
