#include "sound/mp3/Mp3Stream.h"

#include <cstring>

namespace kax {

Mp3Stream::Mp3Stream() {
    std::memset(reservoir, 0, sizeof reservoir);
    std::memset(scfsi, 0, sizeof scfsi);
    std::memset(granule, 0, sizeof granule);
    std::memset(overlap, 0, sizeof overlap);
    std::memset(overlapIndex, 0, sizeof overlapIndex);
    std::memset(synthHistory, 0, sizeof synthHistory);
}

bool Mp3Stream::open(DataSource& source, bool stereo, uint32_t rate) {
    file = &source;
    stereoOut = stereo;
    outputRate = rate;
    mapping.release();
    dataStart = mapping.map(source, 0, source.size());
    dataEnd = dataStart == nullptr ? nullptr : dataStart + source.size();
    readPos = dataStart;
    return true;
}

bool Mp3Stream::decodeFrame(int16_t*, uint32_t& outBytes) {
    outBytes = 0;
    return false;
}

void Mp3Stream::rewind() {
    readPos = dataStart;
}

void initDecoderTables() {}

uint32_t mp3FirstFrameRate(DataSource&) {
    return 0;
}

} // namespace kax
