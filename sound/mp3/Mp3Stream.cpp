// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/mp3/Mp3Stream.h"

#include "sound/mp3/Mp3DecoderTables.h"
#include "sound/mp3/Mp3Synthesis.h"
#include "sound/mp3/Mp3Tables.h"

#include <algorithm>
#include <cstring>

namespace kax {

// Turns a mapped MP3 file into PCM one frame at a time. Each frame's header is checked, its side
// information is unpacked into granule_, its main data goes into the ring reservoir_, and
// decodeGranules then writes the samples from that state. The calls share readPos_: a frame leaves
// it on the next header, and nextFrameFits has checked that header and the frame's length before
// the next decodeFrame reads them. Once ended_ is set, only open or rewind can clear it.
void decodeGranules(Mp3Stream& stream, int16_t* out, uint32_t& outBytes);

namespace {

// Three rates each for MPEG-1, MPEG-2 and MPEG-2.5, so an index is the header's 2-bit rate field
// plus 0, 3 or 6.
constexpr uint32_t SampleRates[9] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
// In kbit/s, by lsf and then the header's 4-bit field. The zeros in columns 0 and 15 are not used
// as rates, since supportedHeader rejects both values.
constexpr int32_t BitRates[2][16] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};

// A frame header the decoder supports: sync, a version that exists, Layer III, a bit rate that is
// neither free format nor reserved, a sampling rate that is not reserved.
bool supportedHeader(uint32_t h) {
    // Eleven sync bits are tested, not twelve, because MPEG-2.5 headers have bit 20 clear.
    if ((h & 0xffe00000u) != 0xffe00000u) return false;
    if (((h >> 19) & 3) == 1) return false;
    if (((h >> 17) & 3) != 1) return false;
    uint32_t bitrate = (h >> 12) & 15;
    if (bitrate == 0 || bitrate == 15) return false;
    return ((h >> 10) & 3) != 3;
}

// Bytes of a supported frame behind its 4-byte header.
int32_t headerFrameSize(uint32_t h) {
    // A clear bit 20 means MPEG-2.5, which shares the low-rate layout; otherwise bit 19 separates
    // MPEG-1 (0) from MPEG-2 (1).
    const int32_t lsf = (h & (1u << 20)) ? 1 - static_cast<int32_t>((h >> 19) & 1) : 1;
    const int32_t index = static_cast<int32_t>((h >> 10) & 3) + ((h & (1u << 20)) ? 3 * lsf : 6);
    const int32_t padding = static_cast<int32_t>((h >> 9) & 1);
    // 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417, less the header 413, or 414 with
    // padding. Low-rate frames hold one granule instead of two, hence the rate doubled by the
    // shift.
    return BitRates[lsf][(h >> 12) & 15] * 144000 / static_cast<int32_t>(SampleRates[index] << lsf) +
           padding - 4;
}

} // namespace

Mp3Stream::Mp3Stream() {
    std::memset(reservoir_, 0, sizeof reservoir_);
    std::memset(scfsi_, 0, sizeof scfsi_);
    std::memset(granule_, 0, sizeof granule_);
    std::memset(overlap_, 0, sizeof overlap_);
    std::memset(overlapIndex_, 0, sizeof overlapIndex_);
    std::memset(synthHistory_, 0, sizeof synthHistory_);
    std::memset(scaleFactors_, 0, sizeof scaleFactors_);
}

bool Mp3Stream::open(DataSource& source, bool stereo, uint32_t rate) {
    file_ = &source;
    stereoOut_ = stereo;
    outputRate_ = rate;

    channels_ = lsf_ = mpeg25_ = layer_ = errorProtection_ = bitrate_index_ = 0;
    samplingIndex_ = padding_bit_ = mode_ = mode_extension_ = frameSize_ = 0;
    main_data_begin_ = mainDataBytes_ = 0;
    std::memset(scfsi_, 0, sizeof scfsi_);
    std::memset(granule_, 0, sizeof granule_);
    std::memset(overlap_, 0, sizeof overlap_);
    std::memset(overlapIndex_, 0, sizeof overlapIndex_);
    headerWord_ = 0;
    std::memset(synthHistory_, 0, sizeof synthHistory_);
    std::memset(scaleFactors_, 0, sizeof scaleFactors_);
    fileRate_ = 0;

    channelSelect_ = stereoOut_ ? -1 : 1;
    // Synthesis steps the index back before it stores a slot, so 1 leads to slot 0.
    synthIndex_ = 1;
    synthShift_ = 0;

    mapping_.release();
    dataStart_ = mapping_.map(source, 0, source.size());
    // A failed mapping leaves all the pointers null, which nextFrameFits reports as no frame, so
    // open returns false.
    dataEnd_ = dataStart_ == nullptr ? nullptr : dataStart_ + source.size();
    readPos_ = dataStart_;
    bitIndex_ = 0;
    frameEnd_ = nullptr;
    // The old ring bytes may stay: with a fill of 0, no frame can reach back to them.
    reservoirRead_ = reservoirWrite_ = reservoirBit_ = reservoirFill_ = 0;
    synthSingle_ = synthStereo_ = nullptr;
    ended_ = !nextFrameFits();
    return !ended_;
}

void Mp3Stream::rewind() {
    readPos_ = dataStart_;
    bitIndex_ = 0;
    frameEnd_ = nullptr;
    reservoirRead_ = reservoirWrite_ = reservoirBit_ = reservoirFill_ = 0;
    ended_ = !nextFrameFits();
}

bool Mp3Stream::parseHeader() {
    const uint32_t h = headerWord_;
    if (h & (1u << 20)) {
        mpeg25_ = 0;
        lsf_ = 1 - static_cast<int32_t>((h >> 19) & 1);
    } else {
        lsf_ = 1;
        mpeg25_ = 1;
    }
    layer_ = 4 - static_cast<int32_t>((h >> 17) & 3);
    samplingIndex_ = static_cast<int32_t>((h >> 10) & 3) + (mpeg25_ ? 6 : 3 * lsf_);
    // The header bit is inverted: clear means that a 16-bit checksum follows the header.
    errorProtection_ = 1 - static_cast<int32_t>((h >> 16) & 1);
    bitrate_index_ = static_cast<int32_t>((h >> 12) & 15);
    padding_bit_ = static_cast<int32_t>((h >> 9) & 1);
    mode_ = static_cast<int32_t>((h >> 6) & 3);
    mode_extension_ = static_cast<int32_t>((h >> 4) & 3);
    channels_ = mode_ == 3 ? 1 : 2;
    // Must come before the table lookups: a reserved rate field of 3 would give index 9 in a table
    // of 9. On failure fileRate_ and frameSize_ keep their earlier values.
    if (!supportedHeader(h)) return false;
    fileRate_ = SampleRates[samplingIndex_];
    frameSize_ =
        BitRates[lsf_][bitrate_index_] * 144000 / static_cast<int32_t>(fileRate_ << lsf_) + padding_bit_ - 4;
    return true;
}

// Runs for every frame, since the file's rate may change between frames. A 44100 Hz file with a
// 22050 Hz output gets shift 1.
bool Mp3Stream::chooseSynthesis() {
    int shift;
    if (outputRate_ == fileRate_)
        shift = 0;
    else if (outputRate_ == fileRate_ / 2)
        shift = 1;
    else if (outputRate_ == fileRate_ / 4)
        shift = 2;
    else
        return false;
    // With a stereo output, the one-channel routine writes each sample to both left and right.
    synthSingle_ = Mp3Synthesis::routine(shift, stereoOut_ ? Mp3SynthKindBoth : Mp3SynthKindSingle);
    synthStereo_ = Mp3Synthesis::routine(shift, Mp3SynthKindStereo);
    return true;
}

uint32_t Mp3Stream::readBits(uint32_t count) {
    // Only the bytes the field touches are read; the caller has checked they lie inside the frame.
    uint32_t value = 0;
    while (count > 0) {
        // Takes what is left of the current byte, highest bits first. A 5-bit field at bit 6 takes
        // 2 bits here, then the top 3 of the next byte.
        uint32_t take = std::min(count, 8 - bitIndex_);
        uint32_t bits = (*readPos_ >> (8 - bitIndex_ - take)) & ((1u << take) - 1);
        value = (value << take) | bits;
        count -= take;
        bitIndex_ += take;
        if (bitIndex_ == 8) {
            bitIndex_ = 0;
            ++readPos_;
        }
    }
    return value;
}

// The fields add up to whole bytes, for example 256 bits for MPEG-1 stereo, so readPos_ ends
// exactly on the main data.
bool Mp3Stream::readSideInfo() {
    const int granules = lsf_ ? 1 : 2;
    main_data_begin_ = static_cast<int32_t>(readBits(lsf_ ? 8 : 9));
    if (lsf_)
        readBits(channels_ == 1 ? 1 : 2);
    else
        readBits(channels_ == 1 ? 5 : 3);
    for (int ch = 0; ch < channels_; ++ch)
        for (int band = 0; band < 4; ++band) scfsi_[ch][band] = lsf_ ? 0 : static_cast<int32_t>(readBits(1));
    const uint16_t* longBands = Mp3LongBands[samplingIndex_];
    for (int gr = 0; gr < granules; ++gr) {
        for (int ch = 0; ch < channels_; ++ch) {
            Mp3GranuleInfo& g = granule_[gr][ch];
            g.part2_3_length = static_cast<int32_t>(readBits(12));
            // Counts pairs of lines. The 9-bit field can reach 511, but a granule has only 576
            // lines, or 288 pairs.
            g.big_values = std::min<int32_t>(static_cast<int32_t>(readBits(9)), 288);
            const int32_t globalGain = static_cast<int32_t>(readBits(8));
            // Ranges from 1 to 258; the subblock gains below can raise the index to 314.
            g.gain = 256 - globalGain + ((mode_ == 1 && (mode_extension_ & 2)) ? 2 : 0);
            g.scalefac_compress = static_cast<int32_t>(readBits(lsf_ ? 9 : 4));
            if (readBits(1)) {
                g.block_type = static_cast<int32_t>(readBits(2));
                g.mixed_block_flag = static_cast<int32_t>(readBits(1));
                g.table_select[0] = static_cast<int32_t>(readBits(5));
                g.table_select[1] = static_cast<int32_t>(readBits(5));
                g.table_select[2] = 0;
                for (int w = 0; w < 3; ++w)
                    g.subblockGain[w] = g.gain + 8 * static_cast<int32_t>(readBits(3));
                // Region 1 starts behind short band 2 (short blocks) or long band 7: 36 lines at the
                // MPEG-1 rates; 36 or 54 at the lower ones, and 72 or 108 at 8000 Hz.
                const int region1Line =
                    g.block_type == 2 ? 3 * Mp3ShortBands[samplingIndex_][3] : longBands[8];
                g.regionStart[0] = region1Line / 2;
                // Region 2 starts at the granule's end and so is empty, which is why only two
                // tables are read.
                g.regionStart[1] = 288;
            } else {
                g.block_type = 0;
                g.mixed_block_flag = 0;
                for (int r = 0; r < 3; ++r) g.table_select[r] = static_cast<int32_t>(readBits(5));
                const int region0Count = static_cast<int>(readBits(4));
                const int region1Count = static_cast<int>(readBits(3));
                for (int w = 0; w < 3; ++w) g.subblockGain[w] = g.gain;
                // The counts are stored one too low, hence + 1 and + 2. The largest, 15 + 7 + 2 =
                // 24, is cut to boundary 22. Halving turns lines into pairs.
                g.regionStart[0] = longBands[std::min(region0Count + 1, 22)] / 2;
                g.regionStart[1] = longBands[std::min(region0Count + region1Count + 2, 22)] / 2;
            }
            g.preflag = lsf_ ? 0 : static_cast<int32_t>(readBits(1));
            g.scalefac_scale = static_cast<int32_t>(readBits(1));
            g.count1table_select = static_cast<int32_t>(readBits(1));
        }
    }
    return true;
}

std::span<const int16_t> Mp3Stream::decodeFrame(Mp3FrameBuffer out) {
    uint32_t bytes = 0;
    // The order matters: an ended stream reads nothing, and the next header is checked only after
    // a decoded frame. The last frame sets ended_ but still returns its samples.
    ended_ = ended_ || !decodeFrameAt(out.data(), bytes) || !nextFrameFits();
    return out.first(bytes / 2);
}

// The frame at readPos_ (which nextFrameFits has found whole); false for one the decoder does not
// support.
bool Mp3Stream::decodeFrameAt(int16_t* out, uint32_t& outBytes) {
    outBytes = 0;
    headerWord_ = (uint32_t(readPos_[0]) << 24) | (uint32_t(readPos_[1]) << 16) |
                  (uint32_t(readPos_[2]) << 8) | readPos_[3];
    readPos_ += 4;
    bitIndex_ = 0;
    // parseHeader goes first because chooseSynthesis compares against the fileRate_ it sets.
    if (!parseHeader() || !chooseSynthesis()) return false;
    const int32_t sideInfoBytes =
        (lsf_ ? (channels_ == 1 ? 9 : 17) : (channels_ == 1 ? 17 : 32)) + 2 * errorProtection_;
    // Gives readBits its guarantee that the checksum and side information lie inside the frame,
    // and keeps the main data size from going negative.
    if (frameSize_ < sideInfoBytes || dataEnd_ - readPos_ < frameSize_) return false;
    frameEnd_ = readPos_ + frameSize_;
    if (errorProtection_) readBits(16);
    readSideInfo();

    // Reservoir step: this frame's granules begin main_data_begin bytes before its own main data.
    const bool reachable = static_cast<uint32_t>(main_data_begin_) <= reservoirFill_;
    // Taken before the write position moves. The mask wraps the unsigned difference: 300 bytes
    // back from 100 is 7992.
    reservoirRead_ = (reservoirWrite_ - static_cast<uint32_t>(main_data_begin_)) & 8191;
    mainDataBytes_ = static_cast<int32_t>(frameEnd_ - readPos_);
    const uint32_t n = static_cast<uint32_t>(mainDataBytes_);
    // The copy splits at the ring's end: 400 bytes at 8000 put 192 there and 208 at the start.
    const uint32_t first = std::min(n, 8192 - reservoirWrite_);
    std::memcpy(reservoir_ + reservoirWrite_, readPos_, first);
    std::memcpy(reservoir_, readPos_ + first, n - first);
    // Repeated after each copy, since a wrapped one changes the ring's first bytes.
    std::memcpy(reservoir_ + 8192, reservoir_, 8);
    reservoirWrite_ = (reservoirWrite_ + n) & 8191;
    reservoirFill_ = std::min<uint32_t>(8192, reservoirFill_ + n);
    readPos_ += n;
    bitIndex_ = 0;
    reservoirBit_ = 0;

    // An unreachable frame gives no samples, but its bytes are already stored for later frames to
    // use.
    if (reachable) decodeGranules(*this, out, outBytes);
    return true;
}

bool Mp3Stream::nextFrameFits() const {
    // Frames may differ in length (bit rate changes, padding), so the next header decides: a tag or
    // a cut-off frame behind the last one ends the stream here.
    if (readPos_ == nullptr || dataEnd_ - readPos_ < 4) return false;
    const uint32_t h = (uint32_t(readPos_[0]) << 24) | (uint32_t(readPos_[1]) << 16) |
                       (uint32_t(readPos_[2]) << 8) | readPos_[3];
    if (!supportedHeader(h)) return false;
    return dataEnd_ - readPos_ >= 4 + headerFrameSize(h);
}

uint32_t mp3FirstFrameRate(DataSource& file) {
    MappedRange range;
    if (file.size() < 4) return 0;
    const uint8_t* p = range.map(file, 0, 4);
    if (p == nullptr) return 0;
    uint32_t h = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    if (!supportedHeader(h)) return 0;
    int index = static_cast<int>((h >> 10) & 3);
    // The same index as in parseHeader: rate field 1 gives 48000 for MPEG-1, 24000 for MPEG-2 and
    // 12000 for MPEG-2.5.
    if (!(h & (1u << 20)))
        index += 6;
    else if (!(h & (1u << 19)))
        index += 3;
    return SampleRates[index];
}

} // namespace kax
