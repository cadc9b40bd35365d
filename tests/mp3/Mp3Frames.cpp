// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mp3/Mp3Frames.h"

namespace kax {

namespace {

// Bit rates in kbit/s by bitrate_index, for MPEG-1 and for the lower sampling frequencies.
constexpr int BitRates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
// Sampling rates by version (MPEG-2.5, reserved, MPEG-2, MPEG-1) and sampling_frequency.
constexpr int SampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

} // namespace

uint32_t mp3HeaderAt(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

size_t mp3FrameLength(uint32_t h) {
    const int version = (h >> 19) & 3;
    const bool mpeg1 = version == 3;
    const int kbps = BitRates[mpeg1 ? 0 : 1][(h >> 12) & 15];
    const int rate = SampleRates[version][(h >> 10) & 3];
    if ((h >> 21) != 0x7ff || ((h >> 17) & 3) != 1 || kbps == 0 || rate == 0) return 0;
    return (mpeg1 ? 144000 : 72000) * kbps / rate + ((h >> 9) & 1);
}

int mp3FrameSamples(uint32_t h) {
    return ((h >> 19) & 3) == 3 ? 1152 : 576;
}

std::vector<Mp3Frame> mp3Frames(const uint8_t* data, size_t size) {
    std::vector<Mp3Frame> frames;
    for (size_t at = 0; at + 4 <= size;) {
        const uint32_t header = mp3HeaderAt(data + at);
        const size_t length = mp3FrameLength(header);
        if (length == 0) break;
        frames.push_back({at, length, header});
        at += length;
    }
    return frames;
}

} // namespace kax
