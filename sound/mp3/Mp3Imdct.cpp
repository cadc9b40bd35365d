// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/mp3/Mp3Imdct.h"

#include "sound/mp3/Mp3DecoderTables.h"
#include "sound/mp3/Mp3Vectors.h"

#include <cstring>

namespace kax {

namespace {

using namespace mp3vectors;

// The 9-point DCT-II X[m] = sum a[k] cos(m pi (2k + 1) / 18), folding a[k] with a[8 - k].
template <typename T>
KAX_INLINE void dct9(const T* a, T* out) {
    const Mp3DecoderTables& t = decoderTables;
    T sums[4];
    T differences[4];
    for (int k = 0; k < 4; ++k) {
        sums[k] = a[k] + a[8 - k];
        differences[k] = a[k] - a[8 - k];
    }
    for (int m = 0; m < 9; m += 2) {
        const double* c = t.dct9[m];
        T middle = (m & 2) ? -a[4] : a[4];
        out[m] = sums[0] * c[0] + sums[1] * c[1] + sums[2] * c[2] + sums[3] * c[3] + middle;
    }
    for (int m = 1; m < 9; m += 2) {
        const double* c = t.dct9[m];
        out[m] =
            differences[0] * c[0] + differences[1] * c[1] + differences[2] * c[2] + differences[3] * c[3];
    }
}

// The 18-point DCT-IV y[n] = sum in[k] cos(pi (2n + 1) (2k + 1) / 72): a pre-twiddled 18-point
// DCT-II (split into two 9-point ones) followed by the running difference that undoes the twiddle.
template <typename T>
KAX_INLINE void dct4x18(const T* in, T* y) {
    const Mp3DecoderTables& t = decoderTables;
    T z[18];
    for (int k = 0; k < 18; ++k) z[k] = in[k] * t.imdctTwiddle[k];
    T a[9];
    T b[9];
    for (int k = 0; k < 9; ++k) {
        a[k] = z[k] + z[17 - k];
        b[k] = (z[k] - z[17 - k]) * t.imdctSplit[k];
    }
    T even[9];
    T odd[10];
    dct9(a, even);
    dct9(b, odd);
    odd[9] = odd[0] * 0.0;
    y[0] = even[0] * 0.5;
    for (int m = 0; m < 9; ++m) {
        if (m > 0) y[2 * m] = even[m] - y[2 * m - 1];
        y[2 * m + 1] = odd[m] + odd[m + 1] - y[2 * m];
    }
}

// 36-point IMDCT of one subband through the 18-point DCT-IV, windowed and overlapped.
KAX_INLINE void imdctLong(const double* in, const double* window, const double (*tail)[32],
                          double (*newTail)[32], double (*samples)[32], int sb) {
    double y[18];
    dct4x18(in, y);
    for (int i = 0; i < 9; ++i) samples[i][sb] = y[i + 9] * window[i] + tail[i][sb];
    for (int i = 9; i < 18; ++i) samples[i][sb] = -y[26 - i] * window[i] + tail[i][sb];
    for (int j = 0; j < 9; ++j) newTail[j][sb] = -y[8 - j] * window[18 + j];
    for (int j = 9; j < 18; ++j) newTail[j][sb] = -y[j - 9] * window[18 + j];
}

// The same for two, four or eight neighbouring subbands of one block type at once, one per lane.
// Window value i of the lanes starts at window + stride * i.
template <typename V>
KAX_INLINE void imdctLongLanes(const double* in, const double* windowValues, int stride,
                               const double (*tail)[32], double (*newTail)[32], double (*samples)[32],
                               int sb) {
    constexpr int Lanes = LanesOf<V>;
    // Lane l is subband sb + l, whose 18 lines follow one another: squares of Lanes lines turn by a
    // transpose, the lines left over go in one by one (all of them in pairs, where a transpose saves
    // no load).
    V x[18];
    constexpr int Squared = Lanes == 2 ? 0 : 18 / Lanes * Lanes;
    for (int k = 0; k < Squared; k += Lanes) {
        for (int lane = 0; lane < Lanes; ++lane) loadVector(x[k + lane], in + 18 * lane + k);
        transposeFrom<V, 1>(x + k);
    }
    for (int k = Squared; k < 18; ++k)
        for (int lane = 0; lane < Lanes; ++lane) x[k][lane] = in[18 * lane + k];
    V y[18];
    dct4x18(x, y);
    // Rows of 32 subbands: the lanes sit at rows[i] + sb, aligned to a double only.
    V window;
    for (int i = 0; i < 18; ++i) {
        loadVector(window, windowValues + stride * i);
        const V value = i < 9 ? y[i + 9] * window : -y[26 - i] * window;
        V old;
        loadVector(old, &tail[i][sb]);
        storeVector(&samples[i][sb], value + old);
    }
    for (int j = 0; j < 18; ++j) {
        loadVector(window, windowValues + stride * (18 + j));
        storeVector(&newTail[j][sb], j < 9 ? -y[8 - j] * window : -y[j - 9] * window);
    }
}

// Three 12-point IMDCTs of the window-interleaved lines, overlapped into one 36-value block.
KAX_INLINE void imdctShort(const double* in, const double* window, const double (*tail)[32],
                           double (*newTail)[32], double (*samples)[32], int sb) {
    const Mp3DecoderTables& t = decoderTables;
    double block[36] = {};
    for (int w = 0; w < 3; ++w) {
        double y[6];
        for (int n = 0; n < 6; ++n) {
            double sum = 0.0;
            for (int k = 0; k < 6; ++k) sum += t.dct6[n][k] * in[3 * k + w];
            y[n] = sum;
        }
        double* place = block + 6 + 6 * w;
        for (int i = 0; i < 3; ++i) place[i] += y[i + 3] * window[i];
        for (int i = 3; i < 9; ++i) place[i] -= y[8 - i] * window[i];
        for (int i = 9; i < 12; ++i) place[i] -= y[i - 9] * window[i];
    }
    for (int i = 0; i < 18; ++i) samples[i][sb] = block[i] + tail[i][sb];
    for (int j = 0; j < 18; ++j) newTail[j][sb] = block[18 + j];
}

// Lanes is the widest vector of the build (2, 4 or 8). A long-block pass covers four subbands, or
// eight in the widest build, in as many vectors as the build needs.
template <int Lanes>
KAX_INLINE void imdctBody(const Mp3GranuleInfo& info, const double* xr, int nonZero, int longLines,
                          double (*overlapBlocks)[18][32], int32_t& overlapIndex, double (*samples)[32]) {
    const Mp3DecoderTables& t = decoderTables;
    const double(*tail)[32] = overlapBlocks[overlapIndex];
    double(*newTail)[32] = overlapBlocks[overlapIndex ^ 1];
    const int longSubbands = info.block_type == 2 ? longLines / 18 : 32;
    // The mixed flag puts the normal window on the two lowest subbands whatever the block type.
    auto typeOf = [&info](int sb) {
        return (info.mixed_block_flag && sb < 2) || info.block_type == 2 ? 0 : info.block_type;
    };
    int sb = 0;
    while (sb < nonZero) {
        // Zero subbands above nonZero transform to their tails alone, as below, but the sign of a
        // zero tail may differ: eight lanes go only where two passes of four would, so that every
        // build leaves the same state.
        if (Lanes == 8 && sb + 8 <= longSubbands && sb + 4 < nonZero && typeOf(sb) == typeOf(sb + 7)) {
            imdctLongLanes<Oct>(xr + 18 * sb, &t.imdctWindow8[typeOf(sb)][0][0], 8, tail, newTail, samples,
                                sb);
            sb += 8;
        } else if (sb + 4 <= longSubbands && typeOf(sb) == typeOf(sb + 3)) {
            const double* window = &t.imdctWindow4[typeOf(sb)][0][0];
            if constexpr (Lanes == 2) {
                // Lanes 2 and 3 of the four-subband window repeat lanes 0 and 1.
                imdctLongLanes<Pair>(xr + 18 * sb, window, 4, tail, newTail, samples, sb);
                imdctLongLanes<Pair>(xr + 18 * (sb + 2), window, 4, tail, newTail, samples, sb + 2);
            } else {
                imdctLongLanes<Quad>(xr + 18 * sb, window, 4, tail, newTail, samples, sb);
            }
            sb += 4;
        } else if (sb < longSubbands) {
            imdctLong(xr + 18 * sb, t.imdctWindow[sb & 1][typeOf(sb)], tail, newTail, samples, sb);
            ++sb;
        } else {
            imdctShort(xr + 18 * sb, t.imdctWindow[sb & 1][2], tail, newTail, samples, sb);
            ++sb;
        }
    }
    for (int i = 0; i < 18; ++i) {
        for (int k = sb; k < 32; ++k) samples[i][k] = tail[i][k];
        for (int k = sb; k < 32; ++k) newTail[i][k] = 0.0;
    }
    overlapIndex ^= 1;
}

void imdctNarrow(const Mp3GranuleInfo& info, const double* xr, int nonZero, int longLines,
                 double (*overlapBlocks)[18][32], int32_t& overlapIndex, double (*samples)[32]) {
    imdctBody<2>(info, xr, nonZero, longLines, overlapBlocks, overlapIndex, samples);
}

// The wider builds exist on x86-64 only; elsewhere the baseline build stands in for them, and
// mp3VectorUnitSupported never offers them.
#if defined(__x86_64__)
__attribute__((target("avx"))) void imdctAvx(const Mp3GranuleInfo& info, const double* xr, int nonZero,
                                             int longLines, double (*overlapBlocks)[18][32],
                                             int32_t& overlapIndex, double (*samples)[32]) {
    imdctBody<4>(info, xr, nonZero, longLines, overlapBlocks, overlapIndex, samples);
}

__attribute__((target("avx512f"))) void imdctAvx512(const Mp3GranuleInfo& info, const double* xr, int nonZero,
                                                    int longLines, double (*overlapBlocks)[18][32],
                                                    int32_t& overlapIndex, double (*samples)[32]) {
    imdctBody<8>(info, xr, nonZero, longLines, overlapBlocks, overlapIndex, samples);
}
#endif

} // namespace

Mp3ImdctRoutine mp3ImdctRoutine(Mp3VectorUnit unit) {
#if defined(__x86_64__)
    static const Mp3ImdctRoutine Routines[3] = {imdctNarrow, imdctAvx, imdctAvx512};
#else
    static const Mp3ImdctRoutine Routines[3] = {imdctNarrow, imdctNarrow, imdctNarrow};
#endif
    return Routines[unit];
}

void mp3Imdct(const Mp3GranuleInfo& info, const double* xr, int nonZero, int longLines,
              double (*overlapBlocks)[18][32], int32_t& overlapIndex, double (*samples)[32]) {
    static const Mp3ImdctRoutine routine = mp3ImdctRoutine(mp3VectorUnit());
    routine(info, xr, nonZero, longLines, overlapBlocks, overlapIndex, samples);
}

} // namespace kax
