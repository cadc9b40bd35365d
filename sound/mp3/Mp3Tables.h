// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant tables of Layer III decoding, compiled from the data files by tables/generate.py.

#include <cstdint>

namespace kax {

// One code word: the decoded pair (x, y), or for the count1 tables the quadruple 8v + 4w + 2x + y
// in x; the first bit of the word is the most significant of the length bits.
struct Mp3HuffmanCode {
    uint8_t x;
    uint8_t y;
    uint8_t length;
    uint32_t bits;
};

// A code table: values run 0..size-1; linbits follow a 15; the words are codes[first, first + count)
// (count 0: table 0, which reads no bits, and the unused tables 4 and 14).
struct Mp3HuffmanTable {
    uint8_t size;
    uint8_t linbits;
    uint16_t first;
    uint16_t count;
};

extern const Mp3HuffmanCode Mp3HuffmanCodes[1410];
// Tables 0..31 of the big values, then count1 table A (32) and B (33).
extern const Mp3HuffmanTable Mp3HuffmanTables[34];
// The synthesis window D[i] x 65536 for i = 0..256; the rest follows by symmetry.
extern const int32_t Mp3WindowInts[257];
// Scale-factor band boundaries by sampling index (44100, 48000, 32000, 22050, 24000, 16000, 11025,
// 12000, 8000): long bands 0..21 and 576, short bands 0..12 and 192.
extern const uint16_t Mp3LongBands[9][23];
extern const uint16_t Mp3ShortBands[9][14];
extern const uint8_t Mp3Pretab[22];
// MPEG-1 (slen1, slen2) by scalefac_compress.
extern const uint8_t Mp3Slen[16][2];
// MPEG-2 scale factors per partition: [case 0..5][long, short, mixed][partition].
extern const uint8_t Mp3PartitionCounts[6][3][4];
// Alias-reduction coefficients ci.
extern const double Mp3AliasCi[8];

} // namespace kax
