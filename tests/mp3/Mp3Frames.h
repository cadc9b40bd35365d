// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walks the frames of a Layer III file through their headers, for tests and benchmarks that take
// files apart or check their layout.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kax {

// The 32-bit frame header word at p, most significant byte first.
uint32_t mp3HeaderAt(const uint8_t* p);

// The total length in bytes of the frame the header starts, or 0 when the header is none the
// decoder supports (no sync, not Layer III, free format or a reserved value).
size_t mp3FrameLength(uint32_t header);

// Samples per channel of the header's frame: 1152 for MPEG-1, 576 for MPEG-2 and MPEG-2.5.
int mp3FrameSamples(uint32_t header);

struct Mp3Frame {
    size_t offset;
    size_t length;
    uint32_t header;
};

// The frames back to back from the first byte, up to the first bytes that hold no whole header of a
// supported frame. The last frame may run past the end of the data.
std::vector<Mp3Frame> mp3Frames(const uint8_t* data, size_t size);
inline std::vector<Mp3Frame> mp3Frames(const std::vector<uint8_t>& file) {
    return mp3Frames(file.data(), file.size());
}

} // namespace kax
