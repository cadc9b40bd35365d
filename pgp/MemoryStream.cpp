// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/MemoryStream.h"

#include "pgp/Wipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kax {

// Stores bytes in fixed-size blocks addressed by absolute position, so growing never moves what is
// already written. Appending advances size_ and adds a block when the last is full; reading from
// the front copies through a temporary Reader and advances front_, but frees nothing until
// release. Assignment wipes the target's old blocks before taking over the other stream's.
MemoryStream& MemoryStream::operator=(MemoryStream&& other) noexcept {
    if (this != &other) {
        release();
        blocks_ = std::move(other.blocks_);
        size_ = std::exchange(other.size_, 0);
        front_ = std::exchange(other.front_, 0);
    }
    return *this;
}

uint8_t* MemoryStream::blockFor(size_t position) {
    size_t index = position / BlockSize;
    // Adds at most one block, so position may not lie beyond the end of the existing blocks by
    // more than zero bytes; append keeps to this by passing size_.
    if (index == blocks_.size()) blocks_.push_back(std::make_unique<Block>());
    return blocks_[index]->data();
}

void MemoryStream::append(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        size_t offset = size_ % BlockSize;
        // Stops at the block's end: at size 500, 20 bytes split into 12 here and 8 in a new block.
        size_t count = std::min(bytes.size(), BlockSize - offset);
        std::memcpy(blockFor(size_) + offset, bytes.data(), count);
        size_ += count;
        bytes = bytes.subspan(count);
    }
}

void MemoryStream::appendByte(uint8_t byte) {
    append({&byte, 1});
}

size_t MemoryStream::Reader::read(uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count && position_ < stream_->size_) {
        size_t offset = position_ % BlockSize;
        size_t n = std::min({count - done, BlockSize - offset, stream_->size_ - position_});
        std::memcpy(out + done, stream_->blockAt(position_) + offset, n);
        done += n;
        position_ += n;
    }
    return done;
}

int MemoryStream::Reader::readByte() {
    uint8_t byte;
    return read(&byte, 1) == 1 ? byte : -1;
}

size_t MemoryStream::read(uint8_t* out, size_t count) {
    Reader front(*this, front_);
    size_t done = front.read(out, count);
    front_ += done;
    return done;
}

int MemoryStream::readByte() {
    uint8_t byte;
    return read(&byte, 1) == 1 ? byte : -1;
}

void MemoryStream::release() {
    // The streams carry the plain message and key material: leave nothing behind in freed memory.
    for (auto& block : blocks_) wipe(block->data(), BlockSize);
    blocks_.clear();
    size_ = 0;
    front_ = 0;
}

} // namespace kax
