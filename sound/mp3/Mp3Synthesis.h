#pragma once
// The polyphase synthesis filterbank: the 32 subband samples of a time slot become 32 PCM samples
// per channel, of which the 2:1 and 4:1 routines keep every second or fourth. Both channels run
// through the filterbank side by side.

#include "sound/mp3/Mp3Stream.h"

namespace kax {

enum Mp3SynthKind {
    Mp3SynthKindStereo = 0, // two decoded channels to an interleaved stereo output
    Mp3SynthKindSingle = 1, // one decoded channel to a mono output
    Mp3SynthKindBoth = 2,   // one decoded channel to both outputs of a stereo output
};

struct Mp3Synthesis {
    // The routine for the ratio 1 << ratioShift (shift 0, 1 or 2) of file rate to output rate, using
    // the processor's 256-bit vector unit where it has one.
    static Mp3SynthRoutine routine(int ratioShift, Mp3SynthKind kind);
    // The same routine built for 128-bit vectors only, or for 256-bit ones (wideAvailable); the two
    // give identical samples.
    static Mp3SynthRoutine routine(int ratioShift, Mp3SynthKind kind, bool wide);
    static bool wideAvailable();

    // One time slot of both channels through the filterbank: the 32 sums of each channel go to pcm,
    // interleaved by channel.
    static void filterbank(Mp3Stream& stream, const double* left, const double* right, double* pcm);
};

// A filterbank sum as a 16-bit sample: saturated to -32768..32767, rounded to nearest, ties to even.
int16_t mp3RoundSample(double value);

} // namespace kax
