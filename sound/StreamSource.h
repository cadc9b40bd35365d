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

    // Main thread, while the source does not play. Opens the stream on file for the output's
    // format and leaves the source idle with an empty window. A file with no bytes (one the
    // archive does not hold) is never decoded: the source ends at its first refill.
    void prepare(const ArchiveEntry& entry, bool stereoOut, uint32_t outputRate);
    // Under the playing lock: back to the first frame.
    void rewindStream();

    // Output thread, playing lock held: the next frame, or at the end of the file the first one
    // again when streamLoop is set. The samples of the call that reports the end are not played.
    bool refill() override;

    ArchiveEntry file;
    Mp3Stream stream;
    alignas(16) int16_t frameBuffer[Mp3StreamMaxFrameBytes / 2];
    bool streamLoop = false;

private:
    bool decodable_ = false;
};

} // namespace kax
