// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/mp3/Mp3DecoderTables.h"

#include "sound/mp3/Mp3Stream.h"
#include "sound/mp3/Mp3Tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kax {

// Computes the constants that MP3 decoding looks up, once, into the shared decoderTables.
// initDecoderTables fills the requantising, stereo, transform and window tables by formula, has
// buildLineRuns lay out the frequency lines per rate and block kind, and turns the Huffman code
// lists into direct lookups. The big-value lookups are carved one after another from a single
// pool. ready is set last, and later calls then return at once.
Mp3DecoderTables decoderTables;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Lists the runs in coded order: start and end count coded lines, while dest and step say where
// they land.
void buildLineRuns(int rate, int kind, Mp3LineRuns& set) {
    const uint16_t* longBands = Mp3LongBands[rate];
    const uint16_t* shortBands = Mp3ShortBands[rate];
    set.count = 0;
    auto addLong = [&](int band) {
        Mp3LineRun& run = set.runs[set.count++];
        run.start = longBands[band];
        run.end = longBands[band + 1];
        run.dest = longBands[band];
        run.step = 1;
        run.band = static_cast<uint8_t>(band);
        run.window = -1;
    };
    auto addShort = [&](int band) {
        int width = shortBands[band + 1] - shortBands[band];
        for (int window = 0; window < 3; ++window) {
            Mp3LineRun& run = set.runs[set.count++];
            run.start = static_cast<uint16_t>(3 * shortBands[band] + window * width);
            run.end = static_cast<uint16_t>(run.start + width);
            run.dest = static_cast<uint16_t>(3 * shortBands[band] + window);
            run.step = 3;
            run.band = static_cast<uint8_t>(band);
            run.window = static_cast<int8_t>(window);
        }
    };
    if (kind == Mp3BlockKindLong) {
        for (int band = 0; band < 22; ++band) addLong(band);
        set.longLines = 576;
    } else if (kind == Mp3BlockKindShort) {
        for (int band = 0; band < 13; ++band) addShort(band);
        set.longLines = 0;
    } else {
        // MPEG-1 mixed blocks keep 8 long bands, the lower rates 6; both end where short band 3 starts.
        int longCount = rate < 3 ? 8 : 6;
        for (int band = 0; band < longCount; ++band) addLong(band);
        for (int band = 3; band < 13; ++band) addShort(band);
        set.longLines = longBands[longCount];
    }
}

// The lookup entry of a big-value code word: its values and length, and, for the decoder's fast path,
// the length with the sign bits that follow it (one per non-zero value) and whether a value may take
// linbits.
int32_t huffmanLeaf(const Mp3HuffmanCode& code) {
    // With x = 1, y = 0 and length 3 one sign bit follows, so the low byte is 3, the total length
    // 4 and the leaf 0x04000103.
    const int signs = (code.x != 0) + (code.y != 0);
    const bool escape = code.x == 15 || code.y == 15;
    return code.length | (code.x << 8) | (code.y << 16) | ((code.length + signs) << 24) |
           (escape ? Mp3HuffmanEscape : 0);
}

// Builds the two-level lookup of one code table into the pool; returns the next free pool entry.
int buildHuffman(const Mp3HuffmanTable& table, Mp3HuffmanLookup& lookup, int32_t* pool, int used) {
    lookup.linbits = table.linbits;
    if (table.count == 0) {
        lookup.root = -1;
        lookup.rootBits = 0;
        return used;
    }
    const Mp3HuffmanCode* codes = Mp3HuffmanCodes + table.first;
    int maxLength = 0;
    for (int i = 0; i < table.count; ++i) maxLength = std::max<int>(maxLength, codes[i].length);
    // Codes of up to 8 bits resolve in one lookup; longer ones go through a second level, which
    // spares a root of 2^maxLength entries.
    int rootBits = std::min(maxLength, 8);
    lookup.root = used;
    lookup.rootBits = rootBits;
    int32_t* root = pool + used;
    used += 1 << rootBits;
    for (int p = 0; p < (1 << rootBits); ++p) root[p] = 0;
    // First the short codes, then one second level per prefix of the long ones.
    for (int i = 0; i < table.count; ++i) {
        const Mp3HuffmanCode& code = codes[i];
        const int32_t leaf = huffmanLeaf(code);
        if (code.length <= rootBits) {
            // A code shorter than the index fills every entry that begins with it: with 8 root
            // bits, the 3-bit code 101 fills entries 160 to 191.
            int spread = rootBits - code.length;
            for (int k = 0; k < (1 << spread); ++k) root[(code.bits << spread) | k] = leaf;
        }
    }
    for (int prefix = 0; prefix < (1 << rootBits); ++prefix) {
        int subBits = 0;
        for (int i = 0; i < table.count; ++i) {
            const Mp3HuffmanCode& code = codes[i];
            if (code.length > rootBits && static_cast<int>(code.bits >> (code.length - rootBits)) == prefix)
                subBits = std::max(subBits, code.length - rootBits);
        }
        if (subBits == 0) continue;
        int32_t* sub = pool + used;
        // Bit 31 marks a link, the low byte holds the index width of the second level and the bits
        // between its place in the pool: pool index 256 with 3 bits gives 0x80010003.
        root[prefix] = static_cast<int32_t>(0x80000000u | (static_cast<uint32_t>(used) << 8) |
                                            static_cast<uint32_t>(subBits));
        used += 1 << subBits;
        for (int i = 0; i < table.count; ++i) {
            const Mp3HuffmanCode& code = codes[i];
            if (code.length <= rootBits || static_cast<int>(code.bits >> (code.length - rootBits)) != prefix)
                continue;
            int rest = code.length - rootBits;
            uint32_t low = code.bits & ((1u << rest) - 1);
            int spread = subBits - rest;
            const int32_t leaf = huffmanLeaf(code);
            for (int k = 0; k < (1 << spread); ++k) sub[(low << spread) | k] = leaf;
        }
    }
    if (used > static_cast<int>(sizeof decoderTables.huffmanPool / sizeof(int32_t))) std::abort();
    return used;
}

// Fills the sign-including lookup of a count1 table: every code word with every combination of the
// sign bits that follow it.
void buildQuadruples(const Mp3HuffmanTable& table, uint16_t* lookup) {
    const Mp3HuffmanCode* codes = Mp3HuffmanCodes + table.first;
    for (int i = 0; i < table.count; ++i) {
        const Mp3HuffmanCode& code = codes[i];
        // x holds one flag per value, the first in bit 3, and a sign bit follows for each flag
        // that is set.
        const int signs = __builtin_popcount(code.x);
        const int used = code.length + signs;
        for (int s = 0; s < (1 << signs); ++s) {
            uint16_t entry = static_cast<uint16_t>(used);
            int sign = signs;
            for (int k = 0; k < 4; ++k) {
                if (((code.x >> (3 - k)) & 1) == 0) continue;
                const bool negative = (s >> --sign) & 1;
                // The low 4 bits hold the total length, then come 2 bits per value: 0 for zero, 1
                // for +1, 3 for -1. For x = 1001 in binary, length 4 and signs 01, the entry is 6
                // + (1 << 4) + (3 << 10) = 3094.
                entry |= static_cast<uint16_t>((negative ? 3 : 1) << (4 + 2 * k));
            }
            const uint32_t prefix = (code.bits << signs) | static_cast<uint32_t>(s);
            const int spread = Mp3QuadBits - used;
            for (int k = 0; k < (1 << spread); ++k)
                lookup[(prefix << spread) | static_cast<uint32_t>(k)] = entry;
        }
    }
}

double windowValue(int i) {
    // The window is stored for rows 0..256; the others mirror it, with the sign kept on rows 64, 128
    // and 192 of the mirror.
    if (i <= 256) return Mp3WindowInts[i];
    // Index 300 gives minus the value at 212, index 448 the value at 64 with its sign kept.
    int m = 512 - i;
    return (m == 64 || m == 128 || m == 192) ? Mp3WindowInts[m] : -Mp3WindowInts[m];
}

} // namespace

void initDecoderTables() {
    Mp3DecoderTables& t = decoderTables;
    if (t.ready) return;
    // The factor is 1 at k = 46 and halves every 4 steps, so k = 50 gives 0.5.
    for (int k = 0; k < 378; ++k) t.gain[k] = std::pow(2.0, -0.25 * (k - 256 + 210));
    // The largest magnitude is 15 plus 13 linbits, 15 + 8191 = 8206.
    for (int n = 0; n < 8207; ++n) t.power[n] = std::pow(static_cast<double>(n), 4.0 / 3.0);
    for (int n = 0; n < 16; ++n) {
        t.signedPower[n][0] = t.power[n];
        t.signedPower[n][1] = n == 0 ? 0.0 : -t.power[n];
    }
    for (int i = 0; i < 8; ++i) {
        // Dividing by the root makes cs * cs + ca * ca = 1, so the alias butterfly is a rotation.
        double root = std::sqrt(1.0 + Mp3AliasCi[i] * Mp3AliasCi[i]);
        t.cs[i] = 1.0 / root;
        t.ca[i] = Mp3AliasCi[i] / root;
    }

    // One window per block type: 0 long, 1 long to short, 2 short, 3 short to long. Types 1 and 3
    // mirror each other, and their 6-sample edge matches the short window's, which the overlap-add
    // needs to cancel aliasing.
    double windows[4][36];
    for (int i = 0; i < 36; ++i) windows[0][i] = std::sin(Pi / 36 * (i + 0.5));
    for (int i = 0; i < 18; ++i) windows[1][i] = windows[0][i];
    for (int i = 18; i < 24; ++i) windows[1][i] = 1.0;
    for (int i = 24; i < 30; ++i) windows[1][i] = std::sin(Pi / 12 * (i - 18 + 0.5));
    for (int i = 30; i < 36; ++i) windows[1][i] = 0.0;
    for (int i = 0; i < 36; ++i) windows[2][i] = i < 12 ? std::sin(Pi / 12 * (i + 0.5)) : 0.0;
    for (int i = 0; i < 6; ++i) windows[3][i] = 0.0;
    for (int i = 6; i < 12; ++i) windows[3][i] = std::sin(Pi / 12 * (i - 6 + 0.5));
    for (int i = 12; i < 18; ++i) windows[3][i] = 1.0;
    for (int i = 18; i < 36; ++i) windows[3][i] = windows[0][i];
    for (int type = 0; type < 4; ++type) {
        for (int i = 0; i < 36; ++i) {
            t.imdctWindow[0][type][i] = windows[type][i];
            // Odd samples of odd subbands change sign before the synthesis filter; building this
            // into the window saves a separate pass. The lanes alternate both forms.
            t.imdctWindow[1][type][i] = (i & 1) ? -windows[type][i] : windows[type][i];
            for (int lane = 0; lane < 4; ++lane)
                t.imdctWindow4[type][i][lane] = t.imdctWindow[lane & 1][type][i];
            for (int lane = 0; lane < 8; ++lane)
                t.imdctWindow8[type][i][lane] = t.imdctWindow[lane & 1][type][i];
        }
    }
    for (int k = 0; k < 18; ++k) t.imdctTwiddle[k] = 2.0 * std::cos((2 * k + 1) * Pi / 72);
    for (int k = 0; k < 9; ++k) t.imdctSplit[k] = 1.0 / (2.0 * std::cos((2 * k + 1) * Pi / 36));
    for (int m = 0; m < 9; ++m)
        for (int k = 0; k < 4; ++k) t.dct9[m][k] = std::cos(m * Pi * (2 * k + 1) / 18);
    for (int n = 0; n < 6; ++n)
        for (int k = 0; k < 6; ++k) t.dct6[n][k] = std::cos(Pi / 24 * (2 * n + 1) * (2 * k + 1));

    for (int ms = 0; ms < 2; ++ms) {
        double scale = ms ? std::sqrt(2.0) : 1.0;
        for (int pos = 0; pos < 7; ++pos) {
            double left = 1.0;
            double right = 0.0;
            // Position 6 would need the tangent of pi / 2, so its limit, all left, is set
            // directly. Position 3 gives ratio 1 and splits evenly.
            if (pos < 6) {
                double ratio = std::tan(pos * Pi / 12);
                left = ratio / (1 + ratio);
                right = 1 / (1 + ratio);
            }
            t.isRatio1[ms][pos][0] = left * scale;
            t.isRatio1[ms][pos][1] = right * scale;
        }
        for (int intensityScale = 0; intensityScale < 2; ++intensityScale) {
            double base = intensityScale ? std::pow(2.0, -0.5) : std::pow(2.0, -0.25);
            for (int pos = 0; pos < 32; ++pos) {
                double left = 1.0;
                double right = 1.0;
                // Odd positions weaken the left channel and even ones the right: with base
                // 2^-0.25, position 3 gives left 0.707 and position 4 right 0.707, before scale.
                if (pos & 1)
                    left = std::pow(base, (pos + 1) / 2);
                else
                    right = std::pow(base, pos / 2);
                t.isRatio2[ms][intensityScale][pos][0] = left * scale;
                t.isRatio2[ms][intensityScale][pos][1] = right * scale;
            }
        }
    }

    for (int rate = 0; rate < 9; ++rate)
        for (int kind = 0; kind < 3; ++kind) buildLineRuns(rate, kind, t.lineRuns[rate][kind]);

    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < (16 >> i); ++k)
            t.dctFactors[i][k] = 1.0 / (2.0 * std::cos(Pi * (2 * k + 1) / (64 >> i)));
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 32; ++j) {
            // The window integers are in units of 1/65536; a value of 65536 becomes 32767, on the
            // scale of 16-bit samples.
            t.window[i][j] = windowValue(32 * i + j) * 32767.0 / 65536.0;
        }
    for (int shift = 0; shift < 3; ++shift) {
        // Shifts 1 and 2 keep 16 or 8 of 32 samples and so read every second or fourth column: for
        // shift 2, d = 1 reads columns 12 and 20.
        const int kept = 32 >> shift;
        const int mid = kept / 2;
        for (int i = 0; i < 16; ++i) {
            for (int d = 0; d <= mid; ++d) {
                // Even rows read y[Kept - d] (0 for d = 0), odd rows -y[d]; the high output reads the
                // negated value on both.
                const double low = t.window[i][(mid - d) << shift];
                t.windowLow[shift][i][2 * d] = t.windowLow[shift][i][2 * d + 1] = (i & 1) ? -low : low;
                // The high half has no entry at d = 0, the middle column that low already covers,
                // nor at d = mid, which would be column 32, past the row.
                const double high = d > 0 && d < mid ? -t.window[i][(mid + d) << shift] : 0.0;
                t.windowHigh[shift][i][2 * d] = t.windowHigh[shift][i][2 * d + 1] = high;
            }
        }
    }

    int used = 0;
    for (int n = 0; n < 32; ++n) {
        // Tables that share their code words with an earlier one share its lookup too.
        int same = 0;
        while (same < n && !(Mp3HuffmanTables[same].count != 0 &&
                             Mp3HuffmanTables[same].first == Mp3HuffmanTables[n].first))
            ++same;
        if (same < n) {
            t.huffman[n] = t.huffman[same];
            // linbits belongs to the table, not to its code words, so the copy gets its own.
            t.huffman[n].linbits = Mp3HuffmanTables[n].linbits;
        } else {
            used = buildHuffman(Mp3HuffmanTables[n], t.huffman[n], t.huffmanPool, used);
        }
    }
    buildQuadruples(Mp3HuffmanTables[32], t.quadruples[0]);
    buildQuadruples(Mp3HuffmanTables[33], t.quadruples[1]);
    t.ready = true;
}

} // namespace kax
