// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A source that plays an MP3 file of the archive, decoding one frame whenever its window runs out.

#include "sound/SoundSource.h"
#include "sound/mp3/Mp3Stream.h"
#include "storage/StorageArchive.h"

#include <cstdint>

namespace kax {

class StreamSource : public SoundSource {
public:
    StreamSource();

    // Main thread, while no output lists the source. Opens the stream on file for the output's
    // format. A file with no bytes (one the archive does not hold) is never decoded: the source
    // ends at its first refill.
    void prepare(const ArchiveEntry& entry, bool stereoOut, uint32_t outputRate);

    // The mixer's calls. A start goes back to the first frame with an empty window, which the
    // mixer refills at once.
    void restart(SoundWindow& window) override;
    // The next frame's samples; at the end of the file the first frame's again when looping,
    // else the source ends.
    bool refill(SoundWindow& window, bool loop) override;

protected:
    // Back to the first frame.
    void rewindStream();

private:
    ArchiveEntry file_;
    Mp3Stream stream_;
    alignas(16) int16_t frameBuffer_[Mp3StreamMaxFrameBytes / 2];
    bool decodable_ = false;
};

} // namespace kax
