// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A software pixel surface standing in for a display surface: one owned pixel buffer in a display
// layout, a lock that hands out pointer and pitch, an optional source colour key, rectangle blits
// with and without the key, and colour fills. A blit or fill whose rectangle leaves either surface
// is refused; nothing is ever written outside the buffer.
//
// Surfaces created by a DisplayDriver share its loss counter: when the full-screen window loses the
// focus every surface of that driver becomes lost (its memory is gone) until restore, which brings
// the memory back with undefined contents, so the owner must redraw or reload it.
//
// A deferred surface (the display's back buffer) keeps the blits made into it and draws them when
// its pixels are next looked at, or when a surface they copy from is about to change. It then
// leaves out what a later blit paints over for certain (an unkeyed blit, the rows of a keyed one
// that are opaque all across), so the parts of far layers hidden by nearer ones are neither read
// nor written. What anyone can see is the same as with immediate drawing. Surfaces are used from
// one thread.

#include "platform/display/Geometry.h"
#include "platform/display/PixelLayout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kax {

// Counts the losses of one display; a surface is lost while it has not caught up with the count.
struct SurfaceLossCounter {
    uint32_t losses = 0;
};

class Surface {
public:
    // A surface of width x height pixels, cleared to zero. Without a counter it is never lost.
    Surface(uint32_t width, uint32_t height, const PixelLayout& layout,
            std::shared_ptr<const SurfaceLossCounter> lossCounter = {});
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    const PixelLayout& layout() const { return layout_; }
    uint32_t bitsPerPixel() const { return layout_.bitsPerPixel; }
    int32_t pitch() const { return pitch_; }

    // True when the display took the memory away since the last restore.
    bool isLost() const { return lossCounter_ != nullptr && seenLosses_ != lossCounter_->losses; }
    // Gives a lost surface its memory back; the contents are undefined until redrawn.
    void restore();

    // Write access to the whole surface until unlock; false when lost or already locked.
    bool lock(uint8_t*& pixels, int32_t& pitch);
    void unlock() { locked_ = false; }
    bool locked() const { return locked_; }

    // The source colour key used by keyed blits from this surface.
    void setColorKey(uint32_t key);
    void clearColorKey();
    bool hasColorKey() const { return hasColorKey_; }
    uint32_t colorKey() const { return colorKey_; }

    // Copies source rectangle from source to destination rectangle of this surface, both of the same
    // size and layout; keyed skips the source pixels equal to the source's colour key (a source
    // without a key is copied whole). False, and nothing written, for an empty or mismatched
    // rectangle, one outside either surface, different layouts, or a lost or locked surface.
    bool blit(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed);
    // Fills a rectangle with one pixel value; the same refusals as blit.
    bool fill(const Rect& destination, uint32_t pixel);

    // Read access for the presenter and screenshots: every blit kept so far drawn.
    const uint8_t* pixels() const {
        drawKeptBlits();
        return pixels_.data();
    }

    // Whether blits into this surface are kept and drawn later (see above); off by default.
    void setDeferred(bool deferred);
    bool deferred() const { return deferred_; }
    // Draws the blits kept so far.
    void drawKeptBlits() const {
        if (!kept_.empty()) const_cast<Surface*>(this)->drawKept();
    }

private:
    struct KeptBlit {
        Rect destination;
        const Surface* source;
        Rect sourceRect;
        bool keyed;
    };
    // A stretch of opaque (non-key) pixels of one row, [begin, end).
    struct OpaqueSpan {
        uint16_t begin;
        uint16_t end;
    };
    // Ends each row's stretches: begins and ends right of every column.
    static constexpr OpaqueSpan RowEndSpan = {0xFFFF, 0xFFFF};
    // Stretches hold 16-bit columns; the end marker begins at or right of every blit's right edge.
    bool hasSpans() const { return width_ <= 0xFFFF; }
    // The first stretch of row y that ends right of column left, or the row's end marker.
    const OpaqueSpan* firstSpanReaching(int32_t y, uint32_t left) const;
    bool holds(const Rect& r) const;
    // Called before this surface's pixels or key change: a deferred surface that keeps blits from
    // this one draws them first, while they still see the old pixels.
    void beforeChange() const;
    void keep(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed);
    void drawKept();
    // Draws the parts of a kept blit that no cover from firstLaterCover on lies over.
    void drawUncovered(const KeptBlit& blit, size_t firstLaterCover);
    // Forgets this surface as the keeper of its kept blits' sources.
    void releaseKeptSources();
    // Adds what a kept blit paints over for certain: the whole destination of an unkeyed blit, the
    // rows at the top and bottom of a large keyed one that are opaque all across.
    void addCovers(const KeptBlit& blit, size_t index);
    void copyRect(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed);
    // A blit within this surface: rows in the order that reads each before it is overwritten.
    void copyWithin(uint8_t* to, const uint8_t* from, const Rect& destination, const Rect& sourceRect,
                    bool keyed);
    bool rowOpaqueAcross(int32_t y, uint32_t left, uint32_t right) const;
    // The rows of a source rectangle opaque all across: [0, top) and [bottom, height).
    struct OpaqueRows {
        Rect sourceRect;
        int32_t top;
        int32_t bottom;
    };
    const OpaqueRows& opaqueRowsOf(const Rect& sourceRect) const;
    // The opaque stretches of each row, found on the first keyed blit after the pixels or the key
    // changed: they tell which rows a blit covers whole, and wide keyed blits that do not copy
    // whole rows (see RowCopy.h) copy the stretches and never read the transparent pixels.
    void findOpaqueSpans() const;
    void copyOpaqueSpans(uint8_t* to, int32_t toPitch, const Rect& sourceRect) const;

    uint32_t width_;
    uint32_t height_;
    PixelLayout layout_;
    int32_t pitch_;
    std::vector<uint8_t> pixels_;
    std::shared_ptr<const SurfaceLossCounter> lossCounter_;
    uint32_t seenLosses_ = 0;
    bool locked_ = false;
    bool hasColorKey_ = false;
    uint32_t colorKey_ = 0;
    mutable bool spansValid_ = false;
    mutable std::vector<OpaqueSpan> spans_;
    // For each 64-column block and row, the first stretch of the row ending right of the block's
    // start.
    mutable std::vector<uint32_t> spanIndex_;
    // What opaqueRowsOf found since the stretches were last found.
    mutable std::vector<OpaqueRows> opaqueRowsSeen_;

    bool deferred_ = false;
    std::vector<KeptBlit> kept_;
    // The deferred surface that keeps blits from this one, if any.
    mutable Surface* keptBy_ = nullptr;
    // Working space of drawKept, kept between frames: every cover with the index of its blit, the
    // covers over one blit, and that blit's visible parts.
    struct Cover {
        Rect rect;
        size_t blit;
    };
    std::vector<Cover> covers_;
    std::vector<Rect> coversOver_;
    std::vector<Rect> parts_;
    std::vector<int32_t> partsScratch_;
};

} // namespace kax
