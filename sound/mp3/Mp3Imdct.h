// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The IMDCT stage of one granule and channel: 36-point (long) or three 12-point (short) transforms
// of every subband, windowed, frequency-inverted in the odd subbands and overlapped with the tail
// of the previous granule.

#include "sound/mp3/Mp3Stream.h"
#include "sound/mp3/Mp3VectorUnit.h"

namespace kax {

// xr holds the 576 lines in IMDCT order; the subbands from nonZero up hold only zeros. longLines is
// the long part of a mixed block. The new tail goes to the other overlap block, and overlapIndex
// flips. samples gets the 18 time slots of the 32 subbands.
using Mp3ImdctRoutine = void (*)(const Mp3GranuleInfo& info, const double* xr, int nonZero, int longLines,
                                 double (*overlapBlocks)[18][32], int32_t& overlapIndex,
                                 double (*samples)[32]);

// The routine built for unit, which the processor must support; every unit gives identical results.
Mp3ImdctRoutine mp3ImdctRoutine(Mp3VectorUnit unit);

// The routine for the decoder's vector unit (mp3VectorUnit).
void mp3Imdct(const Mp3GranuleInfo& info, const double* xr, int nonZero, int longLines,
              double (*overlapBlocks)[18][32], int32_t& overlapIndex, double (*samples)[32]);

} // namespace kax
