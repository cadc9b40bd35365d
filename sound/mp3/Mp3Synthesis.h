// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The polyphase synthesis filterbank: the 32 subband samples of a time slot become 32 PCM samples
// per channel, of which the 2:1 and 4:1 routines compute only every second or fourth. Both channels run
// through the filterbank side by side, and the wider vector builds transform several time slots at
// once.

#include "sound/mp3/Mp3Stream.h"
#include "sound/mp3/Mp3VectorUnit.h"

#include <cstring>

namespace kax {

enum Mp3SynthKind {
    Mp3SynthKindStereo = 0, // two decoded channels to an interleaved stereo output
    Mp3SynthKindSingle = 1, // one decoded channel to a mono output
    Mp3SynthKindBoth = 2,   // one decoded channel to both outputs of a stereo output
};

struct Mp3Synthesis {
    // The routine for the ratio 1 << ratioShift (shift 0, 1 or 2) of file rate to output rate, built
    // for the decoder's vector unit (mp3VectorUnit).
    static Mp3SynthRoutine routine(int ratioShift, Mp3SynthKind kind);
    // The same routine built for unit, which the processor must support; every unit gives identical
    // samples.
    static Mp3SynthRoutine routine(int ratioShift, Mp3SynthKind kind, Mp3VectorUnit unit);

    // The stream's filterbank state, for the routines.
    // The history of a routine of ratio shift: 16 slots of two halves, Mp3SynthSlotValues each. A
    // change of ratio clears it, so that no routine reads another's layout.
    static double* history(Mp3Stream& stream, int ratioShift) {
        if (stream.synthShift_ != ratioShift) {
            std::memset(stream.synthHistory_, 0, sizeof stream.synthHistory_);
            stream.synthShift_ = ratioShift;
        }
        return &stream.synthHistory_[0][0][0];
    }
    static int32_t& historyIndex(Mp3Stream& stream) { return stream.synthIndex_; }
};

// A filterbank sum as a 16-bit sample, rounded as the routines round theirs: saturated to
// -32768..32767, rounded to nearest, ties to even.
int16_t mp3RoundSample(double value);

} // namespace kax
