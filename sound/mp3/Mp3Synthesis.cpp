// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/mp3/Mp3Synthesis.h"

#include "sound/mp3/Mp3DecoderTables.h"
#include "sound/mp3/Mp3Vectors.h"

#include <algorithm>

namespace kax {

namespace {

using namespace mp3vectors;

// The routines are built once per vector unit from the same inlined body; a vector's lanes hold
// (time slot, channel) pairs, lane 2g + c being channel c of the group's slot g. Every lane goes
// through the same operations in the same order whatever the width, so all builds agree exactly.

// A sum as a sample: saturated, then 1.5 * 2^52 added, which leaves no fraction bits, so the addition
// itself rounds to nearest with ties to even; the sample is then the low bits of the sum's
// representation.
template <typename V>
KAX_INLINE void saturateAndShift(V& v) {
    const V high = V{} + 32767.0;
    const V low = V{} - 32768.0;
    v = v > high ? high : v;
    v = v < low ? low : v;
    v += 6755399441055744.0;
}

KAX_INLINE int16_t sampleOfShifted(const double* shifted) {
    int64_t bits;
    __builtin_memcpy(&bits, shifted, sizeof bits);
    return static_cast<int16_t>(bits);
}

// The 32-point DCT-II X[m] = sum in[k] cos(m (2k + 1) pi / 64) of every lane by even/odd splitting:
// each stage halves the size and uses the factors of its level.
template <typename V, int N>
KAX_INLINE void fastDct(const V* in, V* out, int level) {
    if constexpr (N == 1) {
        out[0] = in[0];
    } else {
        constexpr int Half = N / 2;
        const double* factor = decoderTables.dctFactors[level];
        V sums[Half];
        V differences[Half];
        for (int k = 0; k < Half; ++k) {
            sums[k] = in[k] + in[N - 1 - k];
            differences[k] = (in[k] - in[N - 1 - k]) * factor[k];
        }
        V even[Half];
        V odd[Half + 1];
        fastDct<V, Half>(sums, even, level + 1);
        fastDct<V, Half>(differences, odd, level + 1);
        odd[Half] = V{};
        for (int m = 0; m < Half; ++m) {
            out[2 * m] = even[m];
            out[2 * m + 1] = odd[m] + odd[m + 1];
        }
    }
}

const double ZeroSlot[32] = {};

// The subband samples of count slots as the DCT's input; the group's unused lanes, and the right
// channel's lanes when there is none, get zeros.
template <typename V>
KAX_INLINE void gatherSlots(const double (*left)[32], const double (*right)[32], int count, V* in) {
    constexpr int Lanes = LanesOf<V>;
    const double* rows[Lanes];
    for (int g = 0; g < Lanes / 2; ++g) {
        rows[2 * g] = g < count ? left[g] : ZeroSlot;
        rows[2 * g + 1] = g < count && right != nullptr ? right[g] : ZeroSlot;
    }
    // Each square goes through registers: copied into in first, it would be stored in halves and
    // read back whole, which stalls.
    for (int k = 0; k < 32; k += Lanes) {
        V square[Lanes];
        for (int lane = 0; lane < Lanes; ++lane) loadVector(square[lane], rows[lane] + k);
        transposeFrom<V, 1>(square);
        for (int lane = 0; lane < Lanes; ++lane) in[k + lane] = square[lane];
    }
}

// The 2:1 and 4:1 routines keep every second or fourth output of the filterbank, which depends only
// on every second or fourth of its 64 values per slot; those in turn are the DCT outputs whose index
// is a multiple of 2 or 4, which the first stages' sums give by a 16- or 8-point DCT. So a routine of
// ratio 1 << Shift keeps Kept = 32 >> Shift outputs from its Kept DCT outputs per slot, computed by
// exactly the operations the full filterbank uses.
template <int Shift>
constexpr int KeptOf = 32 >> Shift;

// The DCT outputs x[m << Shift], m < Kept, of every lane of the N-point stage at level Level: the
// even outputs of a stage are the next level's DCT of its sums, so Shift stages of sums leave the DCT
// of the rest.
template <typename V, int Shift, int N = 32, int Level = 0>
KAX_INLINE void keptDct(const V* in, V* x) {
    if constexpr (Shift == 0) {
        fastDct<V, N>(in, x, Level);
    } else {
        constexpr int Half = N / 2;
        V sums[Half];
        for (int k = 0; k < Half; ++k) sums[k] = in[k] + in[N - 1 - k];
        keptDct<V, Shift - 1, Half, Level + 1>(sums, x);
    }
}

// The filterbank's 64 values of a slot follow from its Kept DCT outputs y by symmetry, and output
// Mid - d reads at every window row the same value as output Mid + d, up to its sign (Mid = Kept / 2):
// y[Kept - d] on even rows (0 for d = 0), -y[d] on odd rows. So a history slot holds two halves of
// d = 0..Mid, the even rows' values and the odd rows', both channels side by side, and the window
// tables carry the signs. Each value loaded serves two outputs.
template <int Shift>
KAX_INLINE void storeSlot(double* slot, const double* y, int stride) {
    constexpr int Kept = KeptOf<Shift>;
    constexpr int Mid = Kept / 2;
    double* even = slot;
    double* odd = slot + Mp3SynthSlotValues;
    auto at = [y, stride](int k) {
        Pair value;
        loadVector(value, y + stride * k);
        return value;
    };
    storeVector(even, Pair{0.0, 0.0});
    for (int d = 1; d <= Mid; ++d) storeVector(even + 2 * d, at(Kept - d));
    for (int d = 0; d <= Mid; ++d) storeVector(odd + 2 * d, at(d));
}

// The window sums of vectors [First, First + Count) of the low outputs and of the first HighCount of
// them of the high outputs, kept in registers over the 16 rows.
template <typename V, int Shift, int First, int Count, int HighCount>
KAX_INLINE void windowBlock(const double* const* rows, double* low, double* high) {
    constexpr int Lanes = LanesOf<V>;
    V lowSum[Count] = {};
    V highSum[HighCount > 0 ? HighCount : 1] = {};
    for (int i = 0; i < 16; ++i) {
        const double* lowWindow = decoderTables.windowLow[Shift][i] + First * Lanes;
        const double* highWindow = decoderTables.windowHigh[Shift][i] + First * Lanes;
        const double* values = rows[i] + First * Lanes;
        for (int a = 0; a < Count; ++a) {
            V v;
            V w;
            loadVector(v, values + a * Lanes);
            loadVector(w, lowWindow + a * Lanes);
            lowSum[a] += w * v;
            if (a < HighCount) {
                loadVector(w, highWindow + a * Lanes);
                highSum[a] += w * v;
            }
        }
    }
    for (int a = 0; a < Count; ++a) storeVector(low + (First + a) * Lanes, lowSum[a]);
    for (int a = 0; a < HighCount; ++a) storeVector(high + (First + a) * Lanes, highSum[a]);
}

// The blocks of a slot from vector First on, four vectors at a time.
template <typename V, int Shift, int First, int LowVectors, int HighVectors>
KAX_INLINE void windowBlocks(const double* const* rows, double* low, double* high) {
    if constexpr (First < LowVectors) {
        constexpr int Count = LowVectors - First < 4 ? LowVectors - First : 4;
        constexpr int HighLeft = HighVectors - First;
        constexpr int HighCount = HighLeft < 0 ? 0 : HighLeft < Count ? HighLeft : Count;
        windowBlock<V, Shift, First, Count, HighCount>(rows, low, high);
        windowBlocks<V, Shift, First + Count, LowVectors, HighVectors>(rows, low, high);
    }
}

// Output j sums window row i times the slot i steps back, in the order of i. The low sums (outputs
// Mid - d) and the high ones (outputs Mid + d) share each value's load; the sums land in pcm as pairs
// of channels in output order.
template <typename V, int Shift>
KAX_INLINE void windowSlot(const double* history, int slot, double* pcm) {
    constexpr int Lanes = LanesOf<V>;
    constexpr int Mid = KeptOf<Shift> / 2;
    constexpr int LowVectors = (2 * Mid + 2 + Lanes - 1) / Lanes; // d = 0..Mid
    constexpr int HighVectors = (2 * Mid) / Lanes;                // d = 0..Mid - 1 (0 is unused)
    const double* rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = history + 2 * Mp3SynthSlotValues * ((slot + i) & 15) + Mp3SynthSlotValues * (i & 1);
    alignas(64) double low[Mp3SynthSlotValues];
    alignas(64) double high[Mp3SynthSlotValues];
    windowBlocks<V, Shift, 0, LowVectors, HighVectors>(rows, low, high);
    Pair pair;
    for (int d = 0; d <= Mid; ++d) {
        loadVector(pair, low + 2 * d);
        storeVector(pcm + 2 * (Mid - d), pair);
    }
    for (int d = 1; d < Mid; ++d) {
        loadVector(pair, high + 2 * d);
        storeVector(pcm + 2 * (Mid + d), pair);
    }
}

enum Layout { LayoutStereo, LayoutSingle, LayoutBoth };

// The 2 * Kept sums of a slot (both channels interleaved) as samples in the routine's output layout,
// rounded in place in the unit's vectors.
template <typename V, int Shift, Layout Out>
KAX_INLINE void emitSamples(double* pcm, int16_t* out, uint32_t& outBytes) {
    constexpr int Kept = KeptOf<Shift>;
    constexpr int Lanes = LanesOf<V>;
    for (int k = 0; k < 2 * Kept; k += Lanes) {
        V v;
        loadVector(v, pcm + k);
        saturateAndShift(v);
        storeVector(pcm + k, v);
    }
    auto sample = [pcm](int k) { return sampleOfShifted(pcm + k); };
    int16_t* place = out + outBytes / 2;
    if (Out == LayoutStereo) {
        for (int k = 0; k < 2 * Kept; ++k) place[k] = sample(k);
    } else if (Out == LayoutSingle) {
        for (int k = 0; k < Kept; ++k) place[k] = sample(2 * k);
    } else {
        for (int k = 0; k < Kept; ++k) place[2 * k] = place[2 * k + 1] = sample(2 * k);
    }
    outBytes += Out == LayoutSingle ? Kept * 2 : Kept * 4;
}

// The slots go through the DCT a group at a time (the DCT needs no history), then one by one into
// the history ring and through the window.
template <typename V, int Shift, Layout Out>
KAX_INLINE void synthesize(Mp3Stream& stream, const double (*left)[32], const double (*right)[32], int slots,
                           int16_t* out, uint32_t& outBytes) {
    constexpr int Lanes = LanesOf<V>;
    double* history = Mp3Synthesis::history(stream, Shift);
    int32_t& index = Mp3Synthesis::historyIndex(stream);
    for (int first = 0; first < slots; first += Lanes / 2) {
        const int count = std::min(Lanes / 2, slots - first);
        V in[32];
        gatherSlots(left + first, right == nullptr ? nullptr : right + first, count, in);
        V x[32];
        keptDct<V, Shift>(in, x);
        const double* transformed = reinterpret_cast<const double*>(x);
        for (int g = 0; g < count; ++g) {
            index = (index - 1) & 15;
            storeSlot<Shift>(history + 2 * Mp3SynthSlotValues * index, transformed + 2 * g, Lanes);
            alignas(64) double pcm[64];
            windowSlot<V, Shift>(history, index, pcm);
            emitSamples<V, Shift, Out>(pcm, out, outBytes);
        }
    }
}

template <int Shift, Layout Out>
void synthesizeSse2(Mp3Stream& stream, const double (*left)[32], const double (*right)[32], int slots,
                    int16_t* out, uint32_t& outBytes) {
    synthesize<Pair, Shift, Out>(stream, left, right, slots, out, outBytes);
}

// The wider builds exist on x86-64 only; elsewhere the baseline build stands in for them, and
// mp3VectorUnitSupported never offers them.
#if defined(__x86_64__)
template <int Shift, Layout Out>
__attribute__((target("avx"))) void synthesizeAvx(Mp3Stream& stream, const double (*left)[32],
                                                  const double (*right)[32], int slots, int16_t* out,
                                                  uint32_t& outBytes) {
    synthesize<Quad, Shift, Out>(stream, left, right, slots, out, outBytes);
}

template <int Shift, Layout Out>
__attribute__((target("avx512f"))) void synthesizeAvx512(Mp3Stream& stream, const double (*left)[32],
                                                         const double (*right)[32], int slots, int16_t* out,
                                                         uint32_t& outBytes) {
    synthesize<Oct, Shift, Out>(stream, left, right, slots, out, outBytes);
}
#endif

#define KAX_SYNTH_TABLE(name)                                                                                \
    {                                                                                                        \
        {name<0, LayoutStereo>, name<0, LayoutSingle>, name<0, LayoutBoth>},                                 \
            {name<1, LayoutStereo>, name<1, LayoutSingle>, name<1, LayoutBoth>},                             \
            {name<2, LayoutStereo>, name<2, LayoutSingle>, name<2, LayoutBoth>},                             \
    }

const Mp3SynthRoutine Routines[3][3][3] = {
    KAX_SYNTH_TABLE(synthesizeSse2),
#if defined(__x86_64__)
    KAX_SYNTH_TABLE(synthesizeAvx),
    KAX_SYNTH_TABLE(synthesizeAvx512),
#else
    KAX_SYNTH_TABLE(synthesizeSse2),
    KAX_SYNTH_TABLE(synthesizeSse2),
#endif
};

} // namespace

int16_t mp3RoundSample(double value) {
    Pair v{value, value};
    saturateAndShift(v);
    double shifted[2];
    storeVector(shifted, v);
    return sampleOfShifted(shifted);
}

Mp3SynthRoutine Mp3Synthesis::routine(int ratioShift, Mp3SynthKind kind) {
    return routine(ratioShift, kind, mp3VectorUnit());
}

Mp3SynthRoutine Mp3Synthesis::routine(int ratioShift, Mp3SynthKind kind, Mp3VectorUnit unit) {
    return Routines[unit][ratioShift][kind];
}

} // namespace kax
