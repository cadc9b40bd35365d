#include "sound/mp3/Mp3Synthesis.h"

#include "sound/mp3/Mp3DecoderTables.h"

namespace kax {

namespace {

// The 32-point DCT-II X[m] = sum in[k] cos(m (2k + 1) pi / 64) by even/odd splitting: each stage
// halves the size and uses the factors of its level.
template <int N>
inline void fastDct(const double* in, double* out, int level) {
    constexpr int Half = N / 2;
    const double* factor = decoderTables.dctFactors[level];
    double sums[Half];
    double differences[Half];
    for (int k = 0; k < Half; ++k) {
        sums[k] = in[k] + in[N - 1 - k];
        differences[k] = (in[k] - in[N - 1 - k]) * factor[k];
    }
    double even[Half];
    double odd[Half + 1];
    fastDct<Half>(sums, even, level + 1);
    fastDct<Half>(differences, odd, level + 1);
    odd[Half] = 0.0;
    for (int m = 0; m < Half; ++m) {
        out[2 * m] = even[m];
        out[2 * m + 1] = odd[m] + odd[m + 1];
    }
}

template <>
inline void fastDct<1>(const double* in, double* out, int) {
    out[0] = in[0];
}

// Two doubles in one register: the windowing keeps its running sums in these.
typedef double Vector2 __attribute__((vector_size(16)));

inline Vector2 load(const double* p) {
    Vector2 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline void store(double* p, Vector2 v) {
    __builtin_memcpy(p, &v, sizeof v);
}

template <int Shift>
void perChannel(Mp3Stream& stream, int channel, const double* subbands, int16_t* out, uint32_t& outBytes) {
    double pcm[32];
    Mp3Synthesis::filter(stream, channel, subbands, pcm);
    int16_t* place = out + outBytes / 2 + channel;
    for (int k = 0; k < (32 >> Shift); ++k) place[2 * k] = mp3RoundSample(pcm[k << Shift]);
    outBytes += (32 >> Shift) * 4;
}

template <int Shift>
void single(Mp3Stream& stream, int channel, const double* subbands, int16_t* out, uint32_t& outBytes) {
    double pcm[32];
    Mp3Synthesis::filter(stream, channel, subbands, pcm);
    int16_t* place = out + outBytes / 2;
    for (int k = 0; k < (32 >> Shift); ++k) place[k] = mp3RoundSample(pcm[k << Shift]);
    outBytes += (32 >> Shift) * 2;
}

template <int Shift>
void both(Mp3Stream& stream, int channel, const double* subbands, int16_t* out, uint32_t& outBytes) {
    double pcm[32];
    Mp3Synthesis::filter(stream, channel, subbands, pcm);
    int16_t* place = out + outBytes / 2;
    for (int k = 0; k < (32 >> Shift); ++k) place[2 * k] = place[2 * k + 1] = mp3RoundSample(pcm[k << Shift]);
    outBytes += (32 >> Shift) * 4;
}

} // namespace

int16_t mp3RoundSample(double value) {
    // Saturate, then round to nearest with ties to even: adding 1.5 * 2^52 leaves no fraction bits,
    // so the addition itself rounds in the default mode.
    if (value > 32767.0) value = 32767.0;
    if (value < -32768.0) value = -32768.0;
    constexpr double Shift = 6755399441055744.0;
    return static_cast<int16_t>(static_cast<int32_t>((value + Shift) - Shift));
}

Mp3SynthRoutine Mp3Synthesis::routine(int ratioShift, Mp3SynthKind kind) {
    static const Mp3SynthRoutine Routines[3][3] = {
        {perChannel<0>, single<0>, both<0>},
        {perChannel<1>, single<1>, both<1>},
        {perChannel<2>, single<2>, both<2>},
    };
    return Routines[ratioShift][kind];
}

void Mp3Synthesis::filter(Mp3Stream& stream, int channel, const double* subbands, double* pcm) {
    if (channel == 0) stream.synthIndex = (stream.synthIndex - 1) & 15;
    const int slot = stream.synthIndex;
    double x[32];
    fastDct<32>(subbands, x, 0);

    // The 64 filterbank values of this slot follow from the 32 DCT outputs by symmetry.
    double* v = stream.synthHistory[channel][slot];
    for (int j = 0; j < 16; ++j) v[j] = x[16 + j];
    v[16] = 0.0;
    for (int j = 17; j < 32; ++j) v[j] = -x[48 - j];
    for (int j = 0; j < 16; ++j) v[32 + j] = -x[16 - j];
    for (int j = 16; j < 32; ++j) v[32 + j] = -x[j - 16];

    // Output j sums window row i against the slot i steps back: its first half for even i, its
    // second half for odd i. Blocks of 8 outputs keep their sums in registers.
    const double* history[16];
    for (int i = 0; i < 16; ++i) history[i] = stream.synthHistory[channel][(slot + i) & 15] + 32 * (i & 1);
    for (int block = 0; block < 32; block += 8) {
        Vector2 sum0 = {0.0, 0.0};
        Vector2 sum1 = sum0;
        Vector2 sum2 = sum0;
        Vector2 sum3 = sum0;
        for (int i = 0; i < 16; ++i) {
            const double* window = decoderTables.window[i] + block;
            const double* values = history[i] + block;
            sum0 += load(window) * load(values);
            sum1 += load(window + 2) * load(values + 2);
            sum2 += load(window + 4) * load(values + 4);
            sum3 += load(window + 6) * load(values + 6);
        }
        store(pcm + block, sum0);
        store(pcm + block + 2, sum1);
        store(pcm + block + 4, sum2);
        store(pcm + block + 6, sum3);
    }
}

} // namespace kax
