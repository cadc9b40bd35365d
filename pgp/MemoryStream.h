// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A growable in-memory byte queue built of 512-byte blocks: written at the end, read from the
// front. Every packet of the highscore message is built in one; a Reader reads the same content a
// second time without consuming the stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kax {

class MemoryStream {
public:
    static constexpr size_t BlockSize = 512;

    // An independent read position over a stream's content; it sees bytes appended after it was made.
    class Reader {
    public:
        explicit Reader(const MemoryStream& stream, size_t position = 0)
            : stream_(&stream), position_(position) {}
        size_t read(uint8_t* out, size_t count);
        // The next byte, or -1 at the end.
        int readByte();
        size_t remaining() const { return stream_->size_ - position_; }

    private:
        const MemoryStream* stream_;
        size_t position_;
    };

    MemoryStream() = default;
    ~MemoryStream() { release(); }
    MemoryStream(MemoryStream&&) noexcept = default;
    MemoryStream& operator=(MemoryStream&& other) noexcept;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    void append(std::span<const uint8_t> bytes);
    void append(const void* bytes, size_t count) { append({static_cast<const uint8_t*>(bytes), count}); }
    void appendByte(uint8_t byte);

    // Reads up to count bytes from the front; returns how many were read.
    size_t read(uint8_t* out, size_t count);
    // The next byte from the front, or -1 at the end.
    int readByte();
    // Bytes not yet read from the front.
    size_t remaining() const { return size_ - front_; }
    // A second reader that starts at the current front.
    Reader reader() const { return Reader(*this, front_); }

    // Wipes and frees every block; the stream is empty afterwards.
    void release();

private:
    using Block = std::array<uint8_t, BlockSize>;

    uint8_t* blockFor(size_t position);
    const uint8_t* blockAt(size_t position) const { return blocks_[position / BlockSize]->data(); }

    std::vector<std::unique_ptr<Block>> blocks_;
    size_t size_ = 0;
    size_t front_ = 0;
};

} // namespace kax
