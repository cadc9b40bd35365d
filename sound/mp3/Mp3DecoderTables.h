// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables Layer III decoding computes once per process (initDecoderTables) from the constant ones.

#include "sound/mp3/Mp3Stream.h"

#include <cstdint>

namespace kax {

// One stretch of spectral lines that share a scale-factor band (and, for short blocks, a window):
// decoded lines [start, end) land at dest, dest + step, ... in the order the IMDCT reads them.
struct Mp3LineRun {
    uint16_t start;
    uint16_t end;
    uint16_t dest;
    uint8_t step; // 1 for long bands, 3 for the window-interleaved short bands
    uint8_t band;
    int8_t window; // -1 for long bands
};

// The runs of one sample rate and block kind, in decoding order; they cover lines 0..575.
struct Mp3LineRuns {
    Mp3LineRun runs[40];
    int32_t count;
    int32_t longLines; // lines handled as long blocks: 576, 0 (short) or the mixed block's long part
};

enum Mp3BlockKind { Mp3BlockKindLong = 0, Mp3BlockKindShort = 1, Mp3BlockKindMixed = 2 };

// A decoded Huffman table: first-level entries indexed by the next rootBits bits. An entry >= 0 is a
// leaf: length in bits 0..7, x in bits 8..15, y in bits 16..23, the length with the sign bits that
// follow the word in bits 24..28, and Mp3HuffmanEscape when x or y is 15 (in a big-values table;
// linbits may follow then). A negative entry points to a second level: its size in bits in bits
// 0..7, its offset in the entry pool in bits 8..30.
constexpr int32_t Mp3HuffmanEscape = 1 << 29;

// A count1 code word takes at most 6 bits and its sign bits at most 4.
constexpr int Mp3QuadBits = 10;
// A count1 value's two bits in Mp3DecoderTables::quadruples, as the factor of its line's gain.
constexpr double Mp3QuadValue[4] = {0.0, 1.0, 0.0, -1.0};

struct Mp3HuffmanLookup {
    int32_t root; // offset of the first level in the entry pool, -1 when the table has no codes
    int32_t rootBits;
    int32_t linbits;
};

struct Mp3DecoderTables {
    double gain[378];
    double power[8207];
    double signedPower[16][2]; // [n][sign bit]: +n^(4/3), -n^(4/3) (and +0 for n = 0)
    double cs[8];
    double ca[8];
    double imdctWindow[2][4][36];              // [odd subband][block type]
    alignas(32) double imdctWindow4[4][36][4]; // [block type][i][four subbands from an even one]
    alignas(64) double imdctWindow8[4][36][8]; // the same for eight subbands
    double imdctTwiddle[18];                   // 2 cos((2k + 1) pi / 72): the 18-point DCT-IV as a DCT-II
    double imdctSplit[9];                      // 1 / (2 cos((2k + 1) pi / 36))
    double dct9[9][4];                         // cos(m pi (2k + 1) / 18)
    double dct6[6][6];                         // DCT-IV kernel of the 12-point IMDCT
    double isRatio1[2][7][2];                  // MPEG-1: [mid/side on][is_pos][left, right]
    double isRatio2[2][2][32][2];              // MPEG-2: [mid/side on][intensity_scale][is_pos][left, right]
    Mp3LineRuns lineRuns[9][3];                // [samplingIndex][Mp3BlockKind]
    double dctFactors[5][16];                  // 1 / (2 cos(pi (2k + 1) / (64 >> i)))
    double window[16][32];                     // synthesis window D[32 i + j] scaled to 16-bit units
    // The window as the synthesis reads it, for the ratio shifts 0, 1, 2: of the Kept = 32 >> shift
    // outputs, output Mid - d (low) and output Mid + d (high) read the same history value at every
    // row (Mid = Kept / 2), so row i holds each one's column for d = 0..Mid, every value twice (once
    // per channel) and with the value's sign folded in. Lanes no output reads hold 0.
    alignas(64) double windowLow[3][16][Mp3SynthSlotValues];
    alignas(64) double windowHigh[3][16][Mp3SynthSlotValues];
    Mp3HuffmanLookup huffman[32]; // the big-value tables (count1 goes through quadruples)
    // The count1 tables A and B by their next Mp3QuadBits bits, a code word with its sign bits: the
    // bits taken in bits 0..3 and the four values in order from bit 4 on, two bits each
    // (Mp3QuadValue: 0, +1 or -1).
    uint16_t quadruples[2][1 << Mp3QuadBits];
    int32_t huffmanPool[16384];
    bool ready;
};

extern Mp3DecoderTables decoderTables;

// The MPEG-2 scale-factor lengths that scalefac_compress selects: the partition case 0..5, the bit
// length of each of the four partitions and the implied preflag. The intensity channel (the right
// channel of a frame with intensity stereo) uses cases 3..5.
struct Mp3ScaleLengths {
    int32_t partitionCase;
    int32_t slen[4];
    int32_t preflag;
};
Mp3ScaleLengths mpeg2ScaleLengths(int32_t scalefacCompress, bool intensityChannel);

} // namespace kax
