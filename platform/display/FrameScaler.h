// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scales and converts frames into a 32-bit window picture in one pass: from 16-bit RGB565, 24- or
// 32-bit pixels to 0xFFRRGGBB. A picture a whole number of times the frame's size repeats each
// pixel; any other size is filtered bilinearly, one direction after the other (each frame row is
// widened once, each picture row mixes two widened rows). Only the picture rows that depend on a
// changed frame row are written. Channels of 5 and 6 bits widen to 8 by repeating their top bits.
// No SDL here: the presenter hands in the window's pixels.

#include "platform/display/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kax {

// Where the frame is shown in an output of a given size, and how.
struct PicturePlace {
    Rect picture;             // in output pixels
    uint32_t wholeFactor = 0; // the picture is this many times the frame; 0: filtered to fit
};

// Twice the frame or more: the largest whole multiple that fits, centred, pixels kept sharp.
// Below that the largest picture of the frame's shape that fits, centred and filtered (a whole
// factor again when that picture happens to be one).
PicturePlace placePicture(int outputWidth, int outputHeight, uint32_t frameWidth, uint32_t frameHeight);

// Output rows [first, end) that were written.
struct RowSpan {
    int32_t first;
    int32_t end;
};

class FrameScaler {
public:
    // Prepares for frames of this size and depth (16, 24 or 32 bits) shown at place.
    void configure(uint32_t frameWidth, uint32_t frameHeight, uint32_t bitsPerPixel,
                   const PicturePlace& place);

    // Writes the picture rows that depend on the frame rows marked in changedRows (one flag per
    // frame row; every row when null) into target, 32-bit pixels whose rows lie pitch bytes apart,
    // and appends the rows written to written, joined where they touch.
    void scale(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows, uint8_t* target,
               ptrdiff_t targetPitch, std::vector<RowSpan>& written);

    const PicturePlace& place() const { return place_; }

private:
    // Where a picture column or row samples the frame: the first of two neighbours and the weight
    // of the second (0 to 65535, 65536 standing for one).
    struct Tap {
        uint32_t first;
        uint32_t weight;
    };
    static std::vector<Tap> tapsFor(uint32_t pictureSize, uint32_t frameSize);
    void replicate(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows, uint8_t* target,
                   ptrdiff_t targetPitch, std::vector<RowSpan>& written);
    void filter(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows, uint8_t* target,
                ptrdiff_t targetPitch, std::vector<RowSpan>& written);
    // The frame row y widened to the picture's width, 16 bits a channel (value x 256); kept for
    // the next picture row, which mostly mixes the same two. The widened row keep stays.
    const uint16_t* widenedRow(const uint8_t* frame, ptrdiff_t framePitch, uint32_t y, uint32_t keep);

    uint32_t frameWidth_ = 0;
    uint32_t frameHeight_ = 0;
    uint32_t bytesPerPixel_ = 0;
    PicturePlace place_;
    std::vector<uint32_t> row32_;    // one frame row as 0xFFRRGGBB
    std::vector<uint16_t> channels_; // one frame row, 16 bits a channel, its last pixel twice
    std::vector<Tap> columns_;
    std::vector<uint32_t> columnOffsets_; // per column: where its first neighbour's channels start
    std::vector<uint16_t> columnWeights_; // per column: 4 x the first's weight, 4 x the second's
    std::vector<Tap> rows_;
    std::vector<uint16_t> widened_[2];
    uint32_t widenedOf_[2] = {UINT32_MAX, UINT32_MAX};
};

// Converts pixels of 2, 3 or 4 bytes to 0xFFRRGGBB.
void widenPixels(const uint8_t* source, uint32_t pixels, uint32_t bytesPerPixel, uint32_t* out);

} // namespace kax
