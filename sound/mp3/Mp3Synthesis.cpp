#include "sound/mp3/Mp3Synthesis.h"

#include "sound/mp3/Mp3DecoderTables.h"

namespace kax {

namespace {

// Both channels' values of one filterbank point, in one register.
typedef double Pair __attribute__((vector_size(16)));
// Two points of both channels: one register where the processor has 256-bit ones, else two.
typedef double Quad __attribute__((vector_size(32)));
// The same for loads and stores at any double's address.
typedef double UnalignedQuad __attribute__((vector_size(32), aligned(8), may_alias));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef int16_t Short4 __attribute__((vector_size(8)));

// The routines are built twice, for 128-bit and for 256-bit vectors, from the same inlined body.
#define KAX_INLINE inline __attribute__((always_inline))

KAX_INLINE void storePair(double* p, Pair v) {
    __builtin_memcpy(p, &v, sizeof v);
}

KAX_INLINE int16_t roundSample(double value) {
    // Saturate, then round to nearest with ties to even: adding 1.5 * 2^52 leaves no fraction bits,
    // so the addition itself rounds in the default mode.
    value = value > 32767.0 ? 32767.0 : value;
    value = value < -32768.0 ? -32768.0 : value;
    constexpr double Shift = 6755399441055744.0;
    return static_cast<int16_t>(static_cast<int32_t>((value + Shift) - Shift));
}

// The 32-point DCT-II X[m] = sum in[k] cos(m (2k + 1) pi / 64) of both channels by even/odd
// splitting: each stage halves the size and uses the factors of its level.
template <int N>
KAX_INLINE void fastDct(const Pair* in, Pair* out, int level) {
    constexpr int Half = N / 2;
    const double* factor = decoderTables.dctFactors[level];
    Pair sums[Half];
    Pair differences[Half];
    for (int k = 0; k < Half; ++k) {
        sums[k] = in[k] + in[N - 1 - k];
        differences[k] = (in[k] - in[N - 1 - k]) * factor[k];
    }
    Pair even[Half];
    Pair odd[Half + 1];
    fastDct<Half>(sums, even, level + 1);
    fastDct<Half>(differences, odd, level + 1);
    odd[Half] = Pair{0.0, 0.0};
    for (int m = 0; m < Half; ++m) {
        out[2 * m] = even[m];
        out[2 * m + 1] = odd[m] + odd[m + 1];
    }
}

template <>
KAX_INLINE void fastDct<1>(const Pair* in, Pair* out, int) {
    out[0] = in[0];
}

} // namespace

KAX_INLINE void Mp3Synthesis::filterbank(Mp3Stream& stream, const double* left, const double* right,
                                         double* pcm) {
    stream.synthIndex = (stream.synthIndex - 1) & 15;
    const int slot = stream.synthIndex;
    Pair in[32];
    if (right != nullptr)
        for (int k = 0; k < 32; ++k) in[k] = Pair{left[k], right[k]};
    else
        for (int k = 0; k < 32; ++k) in[k] = Pair{left[k], 0.0};
    Pair x[32];
    fastDct<32>(in, x, 0);

    // The 64 filterbank values of this slot follow from the 32 DCT outputs by symmetry.
    double* v = &stream.synthHistory[slot][0][0];
    for (int j = 0; j < 16; ++j) storePair(v + 2 * j, x[16 + j]);
    storePair(v + 32, Pair{0.0, 0.0});
    for (int j = 17; j < 32; ++j) storePair(v + 2 * j, -x[48 - j]);
    for (int j = 0; j < 16; ++j) storePair(v + 2 * (32 + j), -x[16 - j]);
    for (int j = 16; j < 32; ++j) storePair(v + 2 * (32 + j), -x[j - 16]);

    // Output j sums window row i against the slot i steps back: its first half for even i, its
    // second half for odd i. Blocks of 8 points keep their sums in registers.
    const double* rows[16];
    for (int i = 0; i < 16; ++i) rows[i] = &stream.synthHistory[(slot + i) & 15][32 * (i & 1)][0];
    for (int block = 0; block < 64; block += 16) {
        Quad sum0 = {0.0, 0.0, 0.0, 0.0};
        Quad sum1 = sum0;
        Quad sum2 = sum0;
        Quad sum3 = sum0;
        for (int i = 0; i < 16; ++i) {
            const UnalignedQuad* window =
                reinterpret_cast<const UnalignedQuad*>(decoderTables.windowPairs[i] + block);
            const UnalignedQuad* values = reinterpret_cast<const UnalignedQuad*>(rows[i] + block);
            sum0 += window[0] * values[0];
            sum1 += window[1] * values[1];
            sum2 += window[2] * values[2];
            sum3 += window[3] * values[3];
        }
        UnalignedQuad* sums = reinterpret_cast<UnalignedQuad*>(pcm + block);
        sums[0] = sum0;
        sums[1] = sum1;
        sums[2] = sum2;
        sums[3] = sum3;
    }
}

namespace {

enum Layout { LayoutStereo, LayoutSingle, LayoutBoth };

template <int Shift, Layout Out>
KAX_INLINE void synthesize(Mp3Stream& stream, const double* left, const double* right, int16_t* out,
                           uint32_t& outBytes) {
    alignas(32) double pcm[64];
    Mp3Synthesis::filterbank(stream, left, right, pcm);
    // All 64 sums as samples, four at a time: saturated, rounded half to even as in roundSample.
    alignas(16) int16_t rounded[64];
    const Quad high = {32767.0, 32767.0, 32767.0, 32767.0};
    const Quad low = {-32768.0, -32768.0, -32768.0, -32768.0};
    const Quad shift = {6755399441055744.0, 6755399441055744.0, 6755399441055744.0, 6755399441055744.0};
    for (int q = 0; q < 16; ++q) {
        Quad v = reinterpret_cast<const UnalignedQuad*>(pcm)[q];
        v = v > high ? high : v;
        v = v < low ? low : v;
        v = (v + shift) - shift;
        const Short4 samples = __builtin_convertvector(__builtin_convertvector(v, Int4), Short4);
        __builtin_memcpy(rounded + 4 * q, &samples, sizeof samples);
    }
    int16_t* place = out + outBytes / 2;
    constexpr int Count = 32 >> Shift;
    if (Out == LayoutStereo && Shift == 0) {
        __builtin_memcpy(place, rounded, sizeof rounded);
    } else if (Out == LayoutStereo) {
        for (int k = 0; k < Count; ++k) {
            place[2 * k] = rounded[2 * (k << Shift)];
            place[2 * k + 1] = rounded[2 * (k << Shift) + 1];
        }
    } else if (Out == LayoutSingle) {
        for (int k = 0; k < Count; ++k) place[k] = rounded[2 * (k << Shift)];
    } else {
        for (int k = 0; k < Count; ++k) place[2 * k] = place[2 * k + 1] = rounded[2 * (k << Shift)];
    }
    outBytes += Out == LayoutSingle ? Count * 2 : Count * 4;
}

template <int Shift, Layout Out>
void synthesizeNarrow(Mp3Stream& stream, const double* left, const double* right, int16_t* out,
                      uint32_t& outBytes) {
    synthesize<Shift, Out>(stream, left, right, out, outBytes);
}

template <int Shift, Layout Out>
__attribute__((target("avx"))) void synthesizeWide(Mp3Stream& stream, const double* left, const double* right,
                                                   int16_t* out, uint32_t& outBytes) {
    synthesize<Shift, Out>(stream, left, right, out, outBytes);
}

} // namespace

int16_t mp3RoundSample(double value) {
    return roundSample(value);
}

bool Mp3Synthesis::wideAvailable() {
    static const bool available = __builtin_cpu_supports("avx");
    return available;
}

Mp3SynthRoutine Mp3Synthesis::routine(int ratioShift, Mp3SynthKind kind) {
    return routine(ratioShift, kind, wideAvailable());
}

Mp3SynthRoutine Mp3Synthesis::routine(int ratioShift, Mp3SynthKind kind, bool wide) {
    static const Mp3SynthRoutine Narrow[3][3] = {
        {synthesizeNarrow<0, LayoutStereo>, synthesizeNarrow<0, LayoutSingle>,
         synthesizeNarrow<0, LayoutBoth>},
        {synthesizeNarrow<1, LayoutStereo>, synthesizeNarrow<1, LayoutSingle>,
         synthesizeNarrow<1, LayoutBoth>},
        {synthesizeNarrow<2, LayoutStereo>, synthesizeNarrow<2, LayoutSingle>,
         synthesizeNarrow<2, LayoutBoth>},
    };
    static const Mp3SynthRoutine Wide[3][3] = {
        {synthesizeWide<0, LayoutStereo>, synthesizeWide<0, LayoutSingle>, synthesizeWide<0, LayoutBoth>},
        {synthesizeWide<1, LayoutStereo>, synthesizeWide<1, LayoutSingle>, synthesizeWide<1, LayoutBoth>},
        {synthesizeWide<2, LayoutStereo>, synthesizeWide<2, LayoutSingle>, synthesizeWide<2, LayoutBoth>},
    };
    return (wide ? Wide : Narrow)[ratioShift][kind];
}

} // namespace kax
