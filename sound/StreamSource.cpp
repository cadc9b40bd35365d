// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/StreamSource.h"

#include "sound/DecoderTables.h"

namespace kax {

// Feeds the mixer an archive file one decoded frame at a time; restart only rewinds and shows an
// empty window, so decoding begins with the refill that follows.
StreamSource::StreamSource() = default;

void StreamSource::prepare(const ArchiveEntry& entry, bool stereoOut, uint32_t outputRate) {
    file_ = entry;
    decodable_ = file_.data != nullptr && file_.dataSize > 0;
    if (!decodable_) return;
    ensureDecoderTables(); // made when first needed: the game makes its channels before its window
    stream_.open(file_, stereoOut, outputRate);
}

void StreamSource::rewindStream() {
    // Only a decodable file has had its stream opened.
    if (decodable_) stream_.rewind();
}

void StreamSource::restart(SoundWindow& window) {
    rewindStream();
    window.show({});
}

bool StreamSource::refill(SoundWindow& window, bool loop) {
    if (!decodable_) return false;
    if (stream_.ended()) {
        if (!loop) return false;
        // Rewinding here lets the decoding below go on in the same call, so the loop leaves no
        // empty refill of its own.
        stream_.rewind();
    }
    const std::span<const int16_t> samples = stream_.decodeFrame(frameBuffer_);
    window.show({reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes()});
    return true;
}

} // namespace kax
