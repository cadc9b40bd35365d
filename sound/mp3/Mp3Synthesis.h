#pragma once
// The polyphase synthesis filterbank: 32 subband samples of one channel become 32 PCM samples, of
// which the 2:1 and 4:1 routines keep every second or fourth.

#include "sound/mp3/Mp3Stream.h"

namespace kax {

enum Mp3SynthKind {
    Mp3SynthKindPerChannel = 0, // one channel of an interleaved stereo output
    Mp3SynthKindSingle = 1,     // a mono output
    Mp3SynthKindBoth = 2,       // one decoded channel written to both outputs
};

struct Mp3Synthesis {
    // The routine for the ratio 1 << ratioShift (shift 0, 1 or 2) of file rate to output rate.
    static Mp3SynthRoutine routine(int ratioShift, Mp3SynthKind kind);
    // Runs the filterbank on one time slot of channel; writes the 32 full-rate samples to pcm.
    static void filter(Mp3Stream& stream, int channel, const double* subbands, double* pcm);
};

// A filterbank sum as a 16-bit sample: saturated to -32768..32767, rounded to nearest, ties to even.
int16_t mp3RoundSample(double value);

} // namespace kax
