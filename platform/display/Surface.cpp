// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/Surface.h"

#include "platform/display/RowCopy.h"
#include "platform/display/VisibleParts.h"

#include <algorithm>
#include <cstring>

namespace kax {
namespace {

// Rows start on 4-byte boundaries, as display memory usually does; code must honour the pitch.
int32_t pitchFor(uint32_t width, uint32_t bytesPerPixel) {
    uint32_t pitch = (width * bytesPerPixel + 3) & ~3u;
    // Rows a multiple of 1 KiB apart fall into the same few cache sets, and a tall blit then
    // evicts the back buffer it is drawing into: one cache line more spreads them.
    if (pitch >= 1024 && pitch % 1024 == 0) pitch += 64;
    return static_cast<int32_t>(pitch);
}

// What restored memory holds until it is redrawn: a pattern nobody draws on purpose.
constexpr uint8_t RestoredMemoryByte = 0xA5;

// A keyed blit finds its first stretch of a row through an index of one entry per this many columns.
// The index holds a column block's entries for all rows side by side, so that the rows of one blit
// read it in sequence.
constexpr uint32_t SpanBlockPixels = 64;

// Keyed blits at most this wide (figures, glyphs) blend whole rows: their stretches are short and
// many, and walking them would cost more than it saves. Three-byte pixels always take the stretches.
constexpr int32_t WidestBlendedBlit = 64;

// Keyed blits smaller than this are not worth looking for rows they cover whole.
constexpr int32_t SmallestCoveringBlit = 64 * 64;

// A sheet remembers the rows opaque all across for this many source rectangles (a frame's tiles).
constexpr size_t OpaqueRowsRemembered = 64;

bool overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

Surface::Surface(uint32_t width, uint32_t height, const PixelLayout& layout,
                 std::shared_ptr<const SurfaceLossCounter> lossCounter)
    : width_(width), height_(height), layout_(layout), pitch_(pitchFor(width, layout.bytesPerPixel())),
      pixels_(size_t(pitch_) * height), lossCounter_(std::move(lossCounter)) {
    if (lossCounter_ != nullptr) seenLosses_ = lossCounter_->losses;
}

Surface::~Surface() {
    beforeChange();
    releaseKeptSources();
}

void Surface::restore() {
    if (!isLost()) return;
    beforeChange();
    // What a lost surface kept is gone with its memory.
    releaseKeptSources();
    kept_.clear();
    seenLosses_ = lossCounter_->losses;
    spansValid_ = false;
    std::memset(pixels_.data(), RestoredMemoryByte, pixels_.size());
}

bool Surface::lock(uint8_t*& pixels, int32_t& pitch) {
    if (isLost() || locked_) return false;
    drawKeptBlits();
    beforeChange();
    locked_ = true;
    spansValid_ = false;
    pixels = pixels_.data();
    pitch = pitch_;
    return true;
}

void Surface::setColorKey(uint32_t key) {
    beforeChange();
    hasColorKey_ = true;
    colorKey_ = key;
    spansValid_ = false;
}

void Surface::clearColorKey() {
    beforeChange();
    hasColorKey_ = false;
    spansValid_ = false;
}

void Surface::setDeferred(bool deferred) {
    drawKeptBlits();
    deferred_ = deferred;
}

void Surface::beforeChange() const {
    if (keptBy_ != nullptr) keptBy_->drawKept();
}

void Surface::releaseKeptSources() {
    for (const KeptBlit& b : kept_)
        if (b.source->keptBy_ == this) b.source->keptBy_ = nullptr;
}

bool Surface::holds(const Rect& r) const {
    return !r.empty() && r.left >= 0 && r.top >= 0 && uint32_t(r.right) <= width_ &&
           uint32_t(r.bottom) <= height_;
}

bool Surface::blit(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed) {
    if (!holds(destination) || !source.holds(sourceRect)) return false;
    if (destination.width() != sourceRect.width() || destination.height() != sourceRect.height())
        return false;
    if (source.layout_.bitsPerPixel != layout_.bitsPerPixel) return false;
    if (isLost() || source.isLost() || locked_ || source.locked_) return false;

    if (&source != this) source.drawKeptBlits(); // what was blitted into the source comes first
    if (deferred_ && &source != this) {
        keep(destination, source, sourceRect, keyed);
        return true;
    }
    drawKeptBlits();
    beforeChange();
    copyRect(destination, source, sourceRect, keyed);
    return true;
}

void Surface::keep(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed) {
    if (source.keptBy_ != nullptr && source.keptBy_ != this) source.keptBy_->drawKept();
    source.keptBy_ = this;
    kept_.push_back({destination, &source, sourceRect, keyed});
    spansValid_ = false;
}

void Surface::drawKept() {
    releaseKeptSources();
    beforeChange();
    if (!isLost()) {
        covers_.clear();
        for (size_t i = 0; i < kept_.size(); ++i) addCovers(kept_[i], i);
        size_t laterCovers = 0; // covers_ is in blit order: those of later blits start here
        for (size_t i = 0; i < kept_.size(); ++i) {
            while (laterCovers < covers_.size() && covers_[laterCovers].blit <= i) ++laterCovers;
            drawUncovered(kept_[i], laterCovers);
        }
    }
    kept_.clear();
}

void Surface::drawUncovered(const KeptBlit& b, size_t firstLaterCover) {
    coversOver_.clear();
    for (size_t c = firstLaterCover; c < covers_.size(); ++c)
        if (overlaps(covers_[c].rect, b.destination)) coversOver_.push_back(covers_[c].rect);
    if (coversOver_.empty()) {
        copyRect(b.destination, *b.source, b.sourceRect, b.keyed);
        return;
    }
    visibleParts(b.destination, coversOver_, parts_, partsScratch_);
    for (const Rect& part : parts_) {
        const int32_t dx = part.left - b.destination.left, dy = part.top - b.destination.top;
        const Rect from{b.sourceRect.left + dx, b.sourceRect.top + dy, b.sourceRect.left + dx + part.width(),
                        b.sourceRect.top + dy + part.height()};
        copyRect(part, *b.source, from, b.keyed);
    }
}

void Surface::addCovers(const KeptBlit& blit, size_t index) {
    const Rect& d = blit.destination;
    const Surface& source = *blit.source;
    if (!blit.keyed || !source.hasColorKey_) {
        covers_.push_back({d, index});
        return;
    }
    if (d.width() * d.height() < SmallestCoveringBlit || !source.hasSpans()) return;
    const OpaqueRows& rows = source.opaqueRowsOf(blit.sourceRect);
    if (rows.top > 0) covers_.push_back({{d.left, d.top, d.right, d.top + rows.top}, index});
    if (rows.bottom < d.height())
        covers_.push_back({{d.left, d.top + rows.bottom, d.right, d.bottom}, index});
}

const Surface::OpaqueRows& Surface::opaqueRowsOf(const Rect& sourceRect) const {
    if (!spansValid_) findOpaqueSpans();
    for (const OpaqueRows& seen : opaqueRowsSeen_)
        if (seen.sourceRect == sourceRect) return seen;
    // Scrolling clips the tiles at the screen's edges differently in every frame: forget those now
    // and then rather than keep them all.
    if (opaqueRowsSeen_.size() >= OpaqueRowsRemembered) opaqueRowsSeen_.clear();
    const uint32_t left = uint32_t(sourceRect.left), right = uint32_t(sourceRect.right);
    const int32_t rows = sourceRect.height(), firstRow = sourceRect.top;
    int32_t top = 0;
    while (top < rows && rowOpaqueAcross(firstRow + top, left, right)) ++top;
    int32_t bottom = rows;
    while (bottom > top && rowOpaqueAcross(firstRow + bottom - 1, left, right)) --bottom;
    opaqueRowsSeen_.push_back({sourceRect, top, bottom});
    return opaqueRowsSeen_.back();
}

bool Surface::rowOpaqueAcross(int32_t y, uint32_t left, uint32_t right) const {
    const OpaqueSpan* span = firstSpanReaching(y, left);
    return span->begin <= left && span->end >= right;
}

void Surface::copyRect(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed) {
    const uint32_t bpp = layout_.bytesPerPixel();
    uint8_t* to = pixels_.data() + size_t(destination.top) * pitch_ + size_t(destination.left) * bpp;
    spansValid_ = false;
    keyed = keyed && source.hasColorKey_;
    const bool byRows = bpp != 3 && destination.width() <= WidestBlendedBlit;
    if (keyed && &source != this && !byRows && source.hasSpans()) {
        source.copyOpaqueSpans(to, pitch_, sourceRect);
        return;
    }
    const uint8_t* from =
        source.pixels_.data() + size_t(sourceRect.top) * source.pitch_ + size_t(sourceRect.left) * bpp;
    const int32_t rows = destination.height();
    if (&source == this) {
        copyWithin(to, from, destination, sourceRect, keyed);
        return;
    }
    const PixelRows r{to, pitch_, from, source.pitch_, uint32_t(destination.width()), uint32_t(rows)};
    if (keyed)
        copyRowsKeyed(r, bpp, source.colorKey_);
    else
        copyRows(r, bpp);
}

void Surface::copyWithin(uint8_t* to, const uint8_t* from, const Rect& destination, const Rect& sourceRect,
                         bool keyed) {
    const uint32_t bpp = layout_.bytesPerPixel();
    const int32_t rows = destination.height();
    // Copying downwards must begin with the bottom row, and rows that overlap go through a copy.
    const bool backwards = destination.top > sourceRect.top;
    const ptrdiff_t step = backwards ? -pitch_ : pitch_;
    if (backwards) {
        to += (rows - 1) * ptrdiff_t(pitch_);
        from += (rows - 1) * ptrdiff_t(pitch_);
    }
    const size_t rowBytes = size_t(destination.width()) * bpp;
    std::vector<uint8_t> row(keyed ? rowBytes : 0);
    for (int32_t i = 0; i < rows; ++i, to += step, from += step) {
        if (!keyed) {
            std::memmove(to, from, rowBytes);
            continue;
        }
        std::memcpy(row.data(), from, rowBytes);
        copyRowsKeyed({to, 0, row.data(), 0, uint32_t(destination.width()), 1}, bpp, colorKey_);
    }
}

void Surface::findOpaqueSpans() const {
    spans_.clear();
    const uint32_t blocks = (width_ + SpanBlockPixels - 1) / SpanBlockPixels;
    spanIndex_.assign(size_t(height_) * blocks, 0);
    const uint32_t bpp = layout_.bytesPerPixel();
    const uint32_t key = colorKey_ & (bpp == 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1);
    for (uint32_t y = 0; y < height_; ++y) {
        const size_t rowStart = spans_.size();
        const uint8_t* row = pixels_.data() + size_t(y) * pitch_;
        uint32_t x = 0;
        auto opaque = [&](uint32_t at) {
            uint32_t p = 0;
            std::memcpy(&p, row + size_t(at) * bpp, bpp);
            return p != key;
        };
        while (x < width_) {
            while (x < width_ && !opaque(x)) ++x;
            const uint32_t begin = x;
            while (x < width_ && opaque(x)) ++x;
            if (x > begin) spans_.push_back({uint16_t(begin), uint16_t(x)});
        }
        spans_.push_back(RowEndSpan);
        size_t first = rowStart;
        for (uint32_t b = 0; b < blocks; ++b) {
            while (spans_[first].end <= b * SpanBlockPixels) ++first;
            spanIndex_[size_t(b) * height_ + y] = uint32_t(first);
        }
    }
    opaqueRowsSeen_.clear();
    spansValid_ = true;
}

const Surface::OpaqueSpan* Surface::firstSpanReaching(int32_t y, uint32_t left) const {
    const OpaqueSpan* span = spans_.data() + spanIndex_[size_t(left / SpanBlockPixels) * height_ + size_t(y)];
    while (span->end <= left) ++span; // the row's end marker reaches every column
    return span;
}

void Surface::copyOpaqueSpans(uint8_t* to, int32_t toPitch, const Rect& sourceRect) const {
    if (!spansValid_) findOpaqueSpans();
    const uint32_t bpp = layout_.bytesPerPixel();
    const uint32_t left = uint32_t(sourceRect.left), right = uint32_t(sourceRect.right);
    for (int32_t y = sourceRect.top; y < sourceRect.bottom; ++y, to += toPitch) {
        const uint8_t* row = pixels_.data() + size_t(y) * pitch_;
        // The row's end marker begins right of every column.
        for (const OpaqueSpan* span = firstSpanReaching(y, left); span->begin < right; ++span) {
            const uint32_t begin = std::max<uint32_t>(span->begin, left);
            const uint32_t stop = std::min<uint32_t>(span->end, right);
            std::memcpy(to + size_t(begin - left) * bpp, row + size_t(begin) * bpp,
                        size_t(stop - begin) * bpp);
        }
    }
}

bool Surface::fill(const Rect& destination, uint32_t pixel) {
    if (!holds(destination) || isLost() || locked_) return false;
    drawKeptBlits();
    beforeChange();
    spansValid_ = false;
    const uint32_t bpp = layout_.bytesPerPixel();
    uint8_t* row = pixels_.data() + size_t(destination.top) * pitch_ + size_t(destination.left) * bpp;
    uint8_t bytes[4];
    for (uint32_t i = 0; i < 4; ++i) bytes[i] = uint8_t(pixel >> (8 * i));
    const uint32_t count = uint32_t(destination.width());
    for (int32_t y = destination.top; y < destination.bottom; ++y, row += pitch_) {
        for (uint32_t x = 0; x < count; ++x) std::memcpy(row + size_t(x) * bpp, bytes, bpp);
    }
    return true;
}

} // namespace kax
