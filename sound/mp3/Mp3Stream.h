// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One MP3 file of the archive decoded frame by frame into 16-bit PCM at the output's rate and channel
// count. The object is fixed-size and holds the whole decoding state: nothing is allocated per frame.

#include "storage/DataSource.h"

#include <cstdint>
#include <span>

namespace kax {

// Bytes one decodeFrame call writes at most: 1152 sample frames of two 16-bit channels.
constexpr uint32_t Mp3StreamMaxFrameBytes = 4608;
// The room a decodeFrame call needs, in 16-bit samples.
using Mp3FrameBuffer = std::span<int16_t, Mp3StreamMaxFrameBytes / 2>;
// Sample frames (per channel) one granule yields at the ratios 1:1, 2:1 and 4:1 of file rate to
// output rate: 576, 288, 144. MPEG-1 frames hold two granules, MPEG-2 and MPEG-2.5 frames one.
constexpr uint32_t Mp3StreamGranuleSamples = 576;

// The values one half of a synthesis history slot holds: d = 0..Mid for both channels (34 at the full
// rate), padded so that the widest vectors read whole.
constexpr int Mp3SynthSlotValues = 40;

class Mp3Stream;

// Writes the PCM of the time slots [0, slots) (32 subband samples per slot and channel; right is null
// when one channel is produced) at out + outBytes and advances outBytes as the routine's output
// layout says, slot after slot.
using Mp3SynthRoutine = void (*)(Mp3Stream& stream, const double (*left)[32], const double (*right)[32],
                                 int slots, int16_t* out, uint32_t& outBytes);

// The current frame's side information for one granule of one channel.
struct Mp3GranuleInfo {
    int32_t part2_3_length;
    int32_t big_values;
    int32_t gain; // index into the gain table: 256 - global_gain (+2 with mid/side)
    int32_t scalefac_compress;
    int32_t block_type;
    int32_t mixed_block_flag;
    int32_t table_select[3];
    int32_t subblockGain[3]; // gain + 8 * subblock_gain, per window
    int32_t regionStart[2];  // region 1 and region 2 start, in pairs of lines
    int32_t preflag;
    int32_t scalefac_scale;
    int32_t count1table_select;
};

// One channel's scale factors of the current granule.
struct Mp3ScaleFactors {
    int32_t longBand[22];
    int32_t shortBand[13][3];
    // MPEG-2 intensity stereo: the largest value each band's scale-factor length can hold, which
    // marks the band as not intensity-coded.
    int32_t longLimit[22];
    int32_t shortLimit[13];
};

class Mp3Stream {
public:
    Mp3Stream();
    ~Mp3Stream() = default;
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Prepares decoding of file from its first byte for an output of outputRate Hz with two channels
    // (stereoOut) or one. The stream maps the whole file and keeps it mapped until the next open or
    // its destruction; it does not own file, which must outlive that mapping. The decoder state is
    // cleared. False when the file does not begin with a whole supported frame: the stream has
    // ended at once.
    bool open(DataSource& file, bool stereoOut, uint32_t outputRate);

    // Decodes the frame at the read position into out, from its start, and returns the samples it
    // wrote: 16-bit native-endian, interleaved left/right for a stereo output. A frame whose data is
    // damaged or reaches back before the bytes seen since open or rewind may give fewer samples or
    // none, and the stream goes on. Input the decoder does not support (no Layer III header, free
    // format, reserved values, a rate that is not 1, 2 or 4 times the output rate) gives none and
    // ends the stream. After the end it gives nothing until open or rewind.
    std::span<const int16_t> decodeFrame(Mp3FrameBuffer out);
    // No whole supported frame follows the last one decoded (a tag may follow it, or nothing).
    bool ended() const { return ended_; }

    // Back to the first frame with an empty bit reservoir; the filter state is kept, so a loop
    // carries it across the loop point.
    void rewind();

    // The sample rate of the last frame header read (0 before the first decodeFrame).
    uint32_t sampleRate() const { return fileRate_; }

private:
    friend void decodeGranules(Mp3Stream& stream, int16_t* out, uint32_t& outBytes);
    friend struct Mp3Synthesis;

    bool parseHeader();
    bool chooseSynthesis();
    bool readSideInfo();
    uint32_t readBits(uint32_t count);
    bool nextFrameFits() const;
    bool decodeFrameAt(int16_t* out, uint32_t& outBytes);

    DataSource* file_ = nullptr;
    MappedRange mapping_;
    const uint8_t* dataStart_ = nullptr;
    const uint8_t* dataEnd_ = nullptr;
    const uint8_t* readPos_ = nullptr;
    uint32_t bitIndex_ = 0;
    const uint8_t* frameEnd_ = nullptr;
    bool ended_ = true;
    // The ring of main data; the 8 bytes behind it mirror its first 8 so a read may run over the end.
    uint8_t reservoir_[8192 + 8];
    uint32_t reservoirRead_ = 0;
    uint32_t reservoirWrite_ = 0;
    uint32_t reservoirBit_ = 0;
    // Bytes stored since open or rewind (at most the ring's size): how far main data may reach back.
    uint32_t reservoirFill_ = 0;

    // Header fields of the current frame.
    int32_t channels_ = 0;
    int32_t channelSelect_ = 0;
    int32_t lsf_ = 0;
    int32_t mpeg25_ = 0;
    int32_t layer_ = 0;
    int32_t errorProtection_ = 0;
    int32_t bitrate_index_ = 0;
    int32_t samplingIndex_ = 0;
    int32_t padding_bit_ = 0;
    int32_t mode_ = 0;
    int32_t mode_extension_ = 0;
    int32_t frameSize_ = 0;

    // Side information of the current frame.
    int32_t main_data_begin_ = 0;
    int32_t mainDataBytes_ = 0; // this frame's own main data, behind its side information
    int32_t scfsi_[2][4];
    Mp3GranuleInfo granule_[2][2]; // [granule][channel]

    // IMDCT overlap-add memory, two blocks per channel used alternately, each by time slot and
    // subband.
    double overlap_[2][2][18][32];
    int32_t overlapIndex_[2];

    uint32_t headerWord_ = 0;

    // Working data of one decodeFrame call, kept here so that a stream owns all it touches: the
    // granule's scale factors (the second MPEG-1 granule may take over the first one's), its
    // dequantised lines and its subband samples, per channel.
    Mp3ScaleFactors scaleFactors_[2];
    double spectrum_[2][576];
    alignas(64) double subbandSamples_[2][18][32];

    // Synthesis history: 16 slots, each the values the even window rows read and those the odd rows
    // read, the two channels side by side (fewer at 2:1 and 4:1), the current slot and the ratio
    // shift the history was made at. Aligned for the widest vector loads.
    alignas(64) double synthHistory_[16][2][Mp3SynthSlotValues];
    int32_t synthIndex_ = 1;
    int32_t synthShift_ = 0;

    uint32_t fileRate_ = 0;
    uint32_t outputRate_ = 0;
    bool stereoOut_ = false;
    Mp3SynthRoutine synthSingle_ = nullptr;
    Mp3SynthRoutine synthStereo_ = nullptr;
};

// Builds the decoder's computed tables; once per process, before the first decodeFrame. Safe to call
// again (later calls do nothing), not from two threads at once.
void initDecoderTables();

// The sample rate of the Layer III frame header at the start of file, or 0 when there is none.
uint32_t mp3FirstFrameRate(DataSource& file);

} // namespace kax
