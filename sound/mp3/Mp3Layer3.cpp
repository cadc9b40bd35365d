// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Layer III decoding of one frame's granules: scale factors, Huffman decoding with requantisation,
// stereo processing, alias reduction, IMDCT with overlap-add, and the hand-over to the synthesis.

#include "sound/mp3/Mp3DecoderTables.h"
#include "sound/mp3/Mp3Imdct.h"
#include "sound/mp3/Mp3Stream.h"
#include "sound/mp3/Mp3Tables.h"

#include <algorithm>
#include <cstring>

namespace kax {

namespace {

// Reads the bit reservoir ring most significant bit first. pos counts bits without wrapping; every
// byte address is taken modulo the ring, and the ring's mirrored tail lets an 8-byte load run over
// its end. Reads past the granule's last bit only see stale ring bytes, which the caller discards.
struct ReservoirReader {
    const uint8_t* ring;
    uint32_t pos;

    uint64_t peek() const {
        const uint8_t* p = ring + ((pos >> 3) & 8191);
        uint64_t word;
        std::memcpy(&word, p, 8);
        return __builtin_bswap64(word) << (pos & 7);
    }
    uint32_t read(int count) {
        if (count == 0) return 0;
        uint32_t value = static_cast<uint32_t>(peek() >> (64 - count));
        pos += count;
        return value;
    }
};

void readScaleFactorsMpeg1(ReservoirReader& reader, const Mp3GranuleInfo& info, const int32_t* scfsi, int gr,
                           Mp3ScaleFactors& sf) {
    int slen1 = Mp3Slen[info.scalefac_compress][0];
    int slen2 = Mp3Slen[info.scalefac_compress][1];
    if (info.block_type == 2) {
        int firstShort = 0;
        if (info.mixed_block_flag) {
            for (int band = 0; band < 8; ++band) sf.longBand[band] = reader.read(slen1);
            firstShort = 3;
        }
        for (int band = firstShort; band < 12; ++band)
            for (int w = 0; w < 3; ++w) sf.shortBand[band][w] = reader.read(band < 6 ? slen1 : slen2);
        for (int w = 0; w < 3; ++w) sf.shortBand[12][w] = 0;
        return;
    }
    static const int GroupStart[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
        if (gr == 1 && scfsi[group] == 1) continue;
        int length = group < 2 ? slen1 : slen2;
        for (int band = GroupStart[group]; band < GroupStart[group + 1]; ++band)
            sf.longBand[band] = reader.read(length);
    }
    sf.longBand[21] = 0;
}

void readScaleFactorsMpeg2(ReservoirReader& reader, Mp3GranuleInfo& info, bool intensityChannel,
                           Mp3ScaleFactors& sf) {
    const Mp3ScaleLengths lengths = mpeg2ScaleLengths(info.scalefac_compress, intensityChannel);
    const int32_t* slen = lengths.slen;
    info.preflag = lengths.preflag;
    int kind = info.block_type != 2    ? Mp3BlockKindLong
               : info.mixed_block_flag ? Mp3BlockKindMixed
                                       : Mp3BlockKindShort;
    const uint8_t* counts = Mp3PartitionCounts[lengths.partitionCase][kind];
    int index = 0;
    for (int part = 0; part < 4; ++part) {
        int limit = (1 << slen[part]) - 1;
        for (int k = 0; k < counts[part]; ++k, ++index) {
            int value = static_cast<int>(reader.read(slen[part]));
            if (kind == Mp3BlockKindLong || (kind == Mp3BlockKindMixed && index < 6)) {
                sf.longBand[index] = value;
                sf.longLimit[index] = limit;
            } else {
                int q = kind == Mp3BlockKindMixed ? index - 6 + 9 : index;
                sf.shortBand[q / 3][q % 3] = value;
                sf.shortLimit[q / 3] = limit;
            }
        }
    }
    if (kind == Mp3BlockKindLong) {
        sf.longBand[21] = 0;
        sf.longLimit[21] = sf.longLimit[20];
    } else {
        for (int w = 0; w < 3; ++w) sf.shortBand[12][w] = 0;
        sf.shortLimit[12] = sf.shortLimit[11];
    }
}

int blockKind(const Mp3GranuleInfo& info) {
    if (info.block_type != 2) return Mp3BlockKindLong;
    return info.mixed_block_flag ? Mp3BlockKindMixed : Mp3BlockKindShort;
}

// magnitude with the sign bit at the top of bits when nonZero (then the bit is consumed), else
// magnitude itself, which is then 0.
inline double signedValue(double magnitude, int nonZero, uint64_t& bits, int& used) {
    const uint64_t sign = (bits >> 63) & static_cast<uint64_t>(nonZero);
    bits <<= nonZero;
    used += nonZero;
    uint64_t raw;
    std::memcpy(&raw, &magnitude, sizeof raw);
    raw ^= sign << 63;
    std::memcpy(&magnitude, &raw, sizeof raw);
    return magnitude;
}

double runGain(const Mp3LineRun& run, const Mp3GranuleInfo& info, const Mp3ScaleFactors& sf) {
    int shift = 1 + info.scalefac_scale;
    int index;
    if (run.window < 0) {
        int factor = sf.longBand[run.band] + (info.preflag ? Mp3Pretab[run.band] : 0);
        index = info.gain + (factor << shift);
    } else {
        index = info.subblockGain[run.window] + (sf.shortBand[run.band][run.window] << shift);
    }
    return decoderTables.gain[std::min(index, 377)];
}

// Huffman decoding of the big values and count1 quadruples with requantisation, each line written to
// its place in IMDCT order. Returns false when the data needs more bits than end. nonZero gets the
// number of subbands that hold a non-zero line.
bool decodeSpectrum(ReservoirReader& reader, uint32_t end, const Mp3GranuleInfo& info,
                    const Mp3ScaleFactors& sf, const Mp3LineRuns& layout, double* xr, int& nonZero) {
    const Mp3DecoderTables& t = decoderTables;
    std::memset(xr, 0, 576 * sizeof(double));
    int lastLine = -1;
    int runIndex = 0;
    const Mp3LineRun* run = &layout.runs[0];
    double gain = runGain(*run, info, sf);

    const int bigEnd = info.big_values * 2;
    const int region1 = std::min(info.regionStart[0] * 2, bigEnd);
    const int region2 = std::min(std::max(info.regionStart[1] * 2, region1), bigEnd);
    int line = 0;
    while (line < bigEnd) {
        int region = line < region1 ? 0 : line < region2 ? 1 : 2;
        int regionEnd = region == 0 ? region1 : region == 1 ? region2 : bigEnd;
        int segmentEnd = std::min<int>(run->end, regionEnd);
        int table = info.table_select[region];
        const Mp3HuffmanLookup& lookup = t.huffman[table];
        if (lookup.root < 0) {
            if (table == 4 || table == 14) return false; // no such table: damaged data
            line = segmentEnd;                           // table 0: all pairs are zero and take no bits
        } else {
            const int32_t* root = t.huffmanPool + lookup.root;
            const int rootShift = 64 - lookup.rootBits;
            const int linbits = lookup.linbits;
            const int step = run->step;
            int dest = run->dest + (line - run->start) * step;
            // The next bits stay in a register. A pair without linbits takes at most 21 of them; one
            // with linbits up to 47, and it reloads them first when fewer are left.
            uint64_t bits = reader.peek();
            int available = 64 - static_cast<int>(reader.pos & 7);
            for (; line < segmentEnd; line += 2, dest += 2 * step) {
                if (available < 21) {
                    bits = reader.peek();
                    available = 64 - static_cast<int>(reader.pos & 7);
                }
                int32_t entry = root[bits >> rootShift];
                if (entry < 0) {
                    int subBits = entry & 0xff;
                    int offset = (entry >> 8) & 0x7fffff;
                    entry = t.huffmanPool[offset + ((bits << lookup.rootBits) >> (64 - subBits))];
                }
                int x = (entry >> 8) & 0xff;
                int y = (entry >> 16) & 0xff;
                double vx;
                double vy;
                int used;
                if (linbits != 0 && (entry & Mp3HuffmanEscape)) {
                    if (available < 47) {
                        bits = reader.peek();
                        available = 64 - static_cast<int>(reader.pos & 7);
                    }
                    used = entry & 0xff;
                    bits <<= used;
                    if (x == 15) {
                        x += static_cast<int>(bits >> (64 - linbits));
                        bits <<= linbits;
                        used += linbits;
                    }
                    vx = signedValue(t.power[x] * gain, x != 0, bits, used);
                    if (y == 15) {
                        y += static_cast<int>(bits >> (64 - linbits));
                        bits <<= linbits;
                        used += linbits;
                    }
                    vy = signedValue(t.power[y] * gain, y != 0, bits, used);
                } else {
                    // No linbits: the sign bits follow the word, and the entry knows the length with
                    // them, which keeps the signs off the path from one word to the next.
                    const uint64_t signs = bits << (entry & 0xff);
                    used = (entry >> 24) & 31;
                    bits <<= used;
                    vx = t.signedPower[x][signs >> 63] * gain;
                    vy = t.signedPower[y][(signs << (x != 0)) >> 63] * gain;
                }
                reader.pos += used;
                available -= used;
                xr[dest] = vx;
                xr[dest + step] = vy;
                lastLine = (x | y) ? std::max(lastLine, dest + step) : lastLine;
            }
        }
        if (line >= run->end && line < 576) {
            run = &layout.runs[++runIndex];
            gain = runGain(*run, info, sf);
        }
    }
    if (reader.pos > end) return false;

    // count1 quadruples up to the granule's last bit; one that runs past it is dropped. A quadruple's
    // lines are 0 or the gain of their run, signed.
    const uint16_t* quadruples = t.quadruples[info.count1table_select];
    uint64_t cached = reader.peek();
    int available = 64 - static_cast<int>(reader.pos & 7);
    int runEnd = run->end;
    int step = run->step;
    int dest = run->dest + (line - run->start) * step;
    while (line < 576 && reader.pos < end) {
        if (available < Mp3QuadBits) {
            cached = reader.peek();
            available = 64 - static_cast<int>(reader.pos & 7);
        }
        const int entry = quadruples[cached >> (64 - Mp3QuadBits)];
        const int used = entry & 15;
        if (reader.pos + used > end) break;
        reader.pos += used;
        cached <<= used;
        available -= used;
        for (int pair = 0; pair < 2 && line < 576; ++pair, line += 2, dest += 2 * step) {
            if (line >= runEnd) {
                run = &layout.runs[++runIndex];
                gain = runGain(*run, info, sf);
                runEnd = run->end;
                step = run->step;
                dest = run->dest;
            }
            const int values = (entry >> (4 + 4 * pair)) & 15;
            xr[dest] = Mp3QuadValue[values & 3] * gain;
            xr[dest + step] = Mp3QuadValue[values >> 2] * gain;
            lastLine = values ? std::max(lastLine, dest + step) : lastLine;
        }
    }
    nonZero = lastLine < 0 ? 0 : lastLine / 18 + 1;
    return true;
}

// The highest of the first bandCount long bands holding a non-zero line of xr, or -1.
int lastNonZeroLongBand(const double* xr, const uint16_t* bands, int bandCount) {
    for (int band = bandCount - 1; band >= 0; --band)
        for (int i = bands[band]; i < bands[band + 1]; ++i)
            if (xr[i] != 0.0) return band;
    return -1;
}

// The highest short band (from firstBand on) of window w holding a non-zero line, or firstBand - 1.
int lastNonZeroShortBand(const double* xr, const uint16_t* bands, int firstBand, int w) {
    for (int band = 12; band >= firstBand; --band)
        for (int f = bands[band]; f < bands[band + 1]; ++f)
            if (xr[3 * f + w] != 0.0) return band;
    return firstBand - 1;
}

struct IntensityContext {
    bool mpeg1;
    int msOn;
    int intensityScale;
    const Mp3ScaleFactors* sf;
};

// Applies the intensity ratio of position pos to line i, unless pos marks the band as not coded so.
inline void intensityLine(const IntensityContext& c, int pos, int limit, double* left, double* right, int i) {
    const double* ratio;
    if (c.mpeg1) {
        if (pos >= 7) return;
        ratio = decoderTables.isRatio1[c.msOn][pos];
    } else {
        if (pos == limit) return;
        ratio = decoderTables.isRatio2[c.msOn][c.intensityScale][pos & 31];
    }
    double value = left[i];
    left[i] = value * ratio[0];
    right[i] = value * ratio[1];
}

// Intensity stereo above the last non-zero band of the right channel, per window for short blocks.
// lastLong and lastShort hold, from before mid/side, the right channel's highest non-zero bands.
void intensityStereo(const IntensityContext& c, int kind, const uint16_t* longBands,
                     const uint16_t* shortBands, const int lastLong, const int* lastShort, double* left,
                     double* right) {
    const Mp3ScaleFactors& sf = *c.sf;
    bool longPart = kind == Mp3BlockKindLong;
    if (kind != Mp3BlockKindLong) {
        int firstBand = kind == Mp3BlockKindMixed ? 3 : 0;
        bool shortEmpty = true;
        for (int w = 0; w < 3; ++w) {
            int start = lastShort[w] + 1;
            if (start > firstBand) shortEmpty = false;
            for (int band = start; band < 13; ++band) {
                // The top band carries no position of its own: it repeats the one below.
                int from = band == 12 ? 11 : band;
                if (band == 12 && start > 11) break;
                int pos = sf.shortBand[from][w];
                for (int f = shortBands[band]; f < shortBands[band + 1]; ++f)
                    intensityLine(c, pos, sf.shortLimit[from], left, right, 3 * f + w);
            }
        }
        // A mixed block whose short part is empty in the right channel continues into its long part.
        longPart = kind == Mp3BlockKindMixed && shortEmpty;
    }
    if (!longPart) return;
    int bandCount = kind == Mp3BlockKindLong ? 22 : (c.mpeg1 ? 8 : 6);
    int start = lastLong + 1;
    for (int band = start; band < bandCount; ++band) {
        int from = band == 21 ? 20 : band;
        if (band == 21 && start > 20) break;
        int pos = sf.longBand[from];
        for (int i = longBands[band]; i < longBands[band + 1]; ++i)
            intensityLine(c, pos, sf.longLimit[from], left, right, i);
    }
}

void aliasReduction(double* xr, int boundaries) {
    const Mp3DecoderTables& t = decoderTables;
    for (int sb = 1; sb <= boundaries; ++sb) {
        double* upper = xr + 18 * sb;
        double* lower = upper - 1;
        for (int i = 0; i < 8; ++i) {
            double u = lower[-i];
            double d = upper[i];
            lower[-i] = u * t.cs[i] - d * t.ca[i];
            upper[i] = d * t.cs[i] + u * t.ca[i];
        }
    }
}

} // namespace

Mp3ScaleLengths mpeg2ScaleLengths(int32_t s, bool intensityChannel) {
    Mp3ScaleLengths r = {0, {0, 0, 0, 0}, 0};
    if (!intensityChannel) {
        if (s < 400) {
            r.partitionCase = 0;
            r.slen[0] = (s >> 4) / 5;
            r.slen[1] = (s >> 4) % 5;
            r.slen[2] = (s & 15) >> 2;
            r.slen[3] = s & 3;
        } else if (s < 500) {
            r.partitionCase = 1;
            const int32_t t = s - 400;
            r.slen[0] = (t >> 2) / 5;
            r.slen[1] = (t >> 2) % 5;
            r.slen[2] = t & 3;
        } else {
            r.partitionCase = 2;
            const int32_t t = s - 500;
            r.slen[0] = t / 3;
            r.slen[1] = t % 3;
            r.preflag = 1;
        }
        return r;
    }
    const int32_t i = s >> 1;
    if (i < 180) {
        r.partitionCase = 3;
        r.slen[0] = i / 36;
        r.slen[1] = (i % 36) / 6;
        r.slen[2] = i % 6;
    } else if (i < 244) {
        r.partitionCase = 4;
        const int32_t t = i - 180;
        r.slen[0] = t >> 4;
        r.slen[1] = (t & 15) >> 2;
        r.slen[2] = t & 3;
    } else {
        // 255 lies outside the defined ranges; it continues the last case, as encoders expect.
        r.partitionCase = 5;
        const int32_t t = i - 244;
        r.slen[0] = t / 3;
        r.slen[1] = t % 3;
    }
    return r;
}

void decodeGranules(Mp3Stream& s, int16_t* out, uint32_t& outBytes) {
    const Mp3DecoderTables& t = decoderTables;
    const int channels = s.channels_;
    const int select = channels == 1 ? 0 : s.channelSelect_;
    const int produced = (channels == 1 || select >= 0) ? 1 : 2;
    const bool jointStereo = s.mode_ == 1 && channels == 2;
    const bool msOn = jointStereo && (s.mode_extension_ & 2);
    const bool intensityOn = jointStereo && (s.mode_extension_ & 1);
    const int granules = s.lsf_ ? 1 : 2;
    const uint16_t* longBands = Mp3LongBands[s.samplingIndex_];
    const uint16_t* shortBands = Mp3ShortBands[s.samplingIndex_];

    // The granules' data lies between reservoirRead and the end of this frame's main data.
    ReservoirReader reader{s.reservoir_, s.reservoirRead_ * 8 + s.reservoirBit_};
    const uint32_t validEnd =
        s.reservoirRead_ * 8 + static_cast<uint32_t>(s.main_data_begin_ + s.mainDataBytes_) * 8;

    for (int gr = 0; gr < granules; ++gr) {
        int nonZero[2] = {0, 0};
        for (int ch = 0; ch < channels; ++ch) {
            Mp3GranuleInfo& info = s.granule_[gr][ch];
            const uint32_t end = reader.pos + static_cast<uint32_t>(info.part2_3_length);
            if (end > validEnd) return;
            Mp3ScaleFactors& sf = s.scaleFactors_[ch];
            if (s.lsf_)
                readScaleFactorsMpeg2(reader, info, ch == 1 && intensityOn, sf);
            else
                readScaleFactorsMpeg1(reader, info, s.scfsi_[ch], gr, sf);
            if (reader.pos > end) return;
            const Mp3LineRuns& layout = t.lineRuns[s.samplingIndex_][blockKind(info)];
            if (!decodeSpectrum(reader, end, info, sf, layout, s.spectrum_[ch], nonZero[ch])) return;
            reader.pos = end;
        }

        if (channels == 2) {
            double* left = s.spectrum_[0];
            double* right = s.spectrum_[1];
            int lastLong = -1;
            int lastShort[3] = {-1, -1, -1};
            const Mp3GranuleInfo& rightInfo = s.granule_[gr][1];
            const int kind = blockKind(rightInfo);
            if (intensityOn) {
                if (kind == Mp3BlockKindLong) {
                    lastLong = lastNonZeroLongBand(right, longBands, 22);
                } else {
                    int firstShort = kind == Mp3BlockKindMixed ? 3 : 0;
                    for (int w = 0; w < 3; ++w)
                        lastShort[w] = lastNonZeroShortBand(right, shortBands, firstShort, w);
                    if (kind == Mp3BlockKindMixed)
                        lastLong = lastNonZeroLongBand(right, longBands, s.lsf_ ? 6 : 8);
                }
            }
            if (msOn) {
                // Above both channels' non-zero subbands every line stays zero.
                const int lines = 18 * std::max(nonZero[0], nonZero[1]);
                for (int i = 0; i < lines; ++i) {
                    double m = left[i];
                    double d = right[i];
                    left[i] = m + d;
                    right[i] = m - d;
                }
            }
            if (intensityOn) {
                IntensityContext context{s.lsf_ == 0, msOn ? 1 : 0, rightInfo.scalefac_compress & 1,
                                         &s.scaleFactors_[1]};
                intensityStereo(context, kind, longBands, shortBands, lastLong, lastShort, left, right);
            }
            if (msOn || intensityOn) {
                int most = std::max(nonZero[0], nonZero[1]);
                nonZero[0] = nonZero[1] = most;
            }
            if (select == 1) {
                // The right channel replaces the left one entirely, and the left's pipeline runs on it.
                std::memcpy(left, right, sizeof(double) * 18 * nonZero[1]);
                if (nonZero[0] > nonZero[1])
                    std::memset(left + 18 * nonZero[1], 0, sizeof(double) * 18 * (nonZero[0] - nonZero[1]));
                nonZero[0] = nonZero[1];
            }
        }

        for (int ch = 0; ch < produced; ++ch) {
            const int source = (produced == 1 && select == 1) ? 1 : ch;
            const Mp3GranuleInfo& info = s.granule_[gr][source];
            const int kind = blockKind(info);
            const Mp3LineRuns& layout = t.lineRuns[s.samplingIndex_][kind];
            // A butterfly across the boundary above the last non-zero subband fills the one above it.
            int count = nonZero[ch];
            if (kind != Mp3BlockKindShort && count > 0) {
                int boundaries = std::min(count, kind == Mp3BlockKindLong ? 31 : layout.longLines / 18 - 1);
                aliasReduction(s.spectrum_[ch], boundaries);
                count = std::min(32, std::max(count, boundaries + 1));
            }
            mp3Imdct(info, s.spectrum_[ch], count, layout.longLines, s.overlap_[ch], s.overlapIndex_[ch],
                     s.subbandSamples_[ch]);
        }

        if (produced == 2)
            s.synthStereo_(s, s.subbandSamples_[0], s.subbandSamples_[1], 18, out, outBytes);
        else
            s.synthSingle_(s, s.subbandSamples_[0], nullptr, 18, out, outBytes);
    }
    s.reservoirRead_ = (reader.pos >> 3) & 8191;
    s.reservoirBit_ = reader.pos & 7;
}

} // namespace kax
