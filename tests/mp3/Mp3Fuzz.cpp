// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as an MP3 file, decoded at every output layout. The input's size
// picks the layout, so the bytes themselves stay a plain file (the seeds are real streams).

#include "sound/mp3/Mp3Stream.h"
#include "storage/DataSource.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (kax::initDecoderTables(), true);
    (void)ready;
    if (size > 1u << 24) return 0;
    kax::MemorySource source(data, static_cast<uint32_t>(size));
    uint32_t rate = kax::mp3FirstFrameRate(source);
    if (rate == 0) rate = 44100;
    const bool stereo = size & 1;
    const int shift = static_cast<int>((size >> 1) % 3);
    auto stream = std::make_unique<kax::Mp3Stream>();
    stream->open(source, stereo, rate >> shift);
    int16_t pcm[kax::Mp3StreamMaxFrameBytes / 2];
    for (int pass = 0; pass < 2; ++pass) {
        for (int calls = 0; calls < 100000 && !stream->ended(); ++calls)
            if (stream->decodeFrame(pcm).size_bytes() > kax::Mp3StreamMaxFrameBytes) std::abort();
        stream->rewind();
    }
    return 0;
}
