// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/StreamSource.h"

#include "sound/DecoderTables.h"

namespace kax {

// Plays an MP3 file through a single frame buffer: prepare opens the stream and leaves the window
// empty, so the first refill decodes the first frame, and each later refill overwrites the one
// just played.
StreamSource::StreamSource() {
    ensureDecoderTables();
    start = end = reinterpret_cast<const uint8_t*>(frameBuffer);
}

void StreamSource::prepare(const ArchiveEntry& entry, bool stereoOut, uint32_t outputRate) {
    file = entry;
    decodable_ = file.data != nullptr && file.dataSize > 0;
    if (decodable_) stream.open(file, stereoOut, outputRate);
    start = end = reinterpret_cast<const uint8_t*>(frameBuffer);
    current = nullptr;
}

void StreamSource::rewindStream() {
    if (decodable_) stream.rewind();
}

bool StreamSource::refill() {
    if (!decodable_) return false;
    uint32_t n = 0;
    bool ok = stream.decodeFrame(frameBuffer, n);
    if (!ok) {
        if (!streamLoop) return false;
        // If the failed call gave no bytes, the window is empty and the mixer's next refill
        // decodes the first frame.
        stream.rewind();
        ok = true;
    }
    if (n > sizeof frameBuffer) n = 0; // never play past the frame buffer
    start = current = reinterpret_cast<const uint8_t*>(frameBuffer);
    end = start + n;
    return ok;
}

} // namespace kax
