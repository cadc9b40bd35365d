#pragma once
// A software pixel surface standing in for a display surface: one owned pixel buffer in a display
// layout, a lock that hands out pointer and pitch, an optional source colour key, rectangle blits
// with and without the key, and colour fills. A blit or fill whose rectangle leaves either surface
// is refused; nothing is ever written outside the buffer.
//
// Surfaces created by a DisplayDriver share its loss counter: when the full-screen window loses the
// focus every surface of that driver becomes lost (its memory is gone) until restore, which brings
// the memory back with undefined contents, so the owner must redraw or reload it.

#include "platform/display/Geometry.h"
#include "platform/display/PixelLayout.h"
#include "platform/display/PixelMemory.h"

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
    void clearColorKey() {
        hasColorKey_ = false;
        spansValid_ = false;
    }
    bool hasColorKey() const { return hasColorKey_; }
    uint32_t colorKey() const { return colorKey_; }

    // Copies source rectangle from source to destination rectangle of this surface, both of the same
    // size and layout; keyed skips the source pixels equal to the source's colour key (a source
    // without a key is copied whole). False, and nothing written, for an empty or mismatched
    // rectangle, one outside either surface, different layouts, or a lost or locked surface.
    bool blit(const Rect& destination, const Surface& source, const Rect& sourceRect, bool keyed);
    // Fills a rectangle with one pixel value; the same refusals as blit.
    bool fill(const Rect& destination, uint32_t pixel);

    // Read access for the presenter and screenshots.
    const uint8_t* pixels() const { return pixels_.data(); }

private:
    // A stretch of opaque (non-key) pixels of one row, [begin, end).
    struct OpaqueSpan {
        uint16_t begin;
        uint16_t end;
    };
    bool holds(const Rect& r) const;
    // Keyed blits from a sheet copy its opaque stretches and never read its transparent pixels. The
    // stretches are found on the first keyed blit after the pixels or the key changed.
    void findOpaqueSpans() const;
    void copyOpaqueSpans(uint8_t* to, int32_t toPitch, const Rect& sourceRect) const;

    uint32_t width_;
    uint32_t height_;
    PixelLayout layout_;
    int32_t pitch_;
    PixelMemory pixels_;
    std::shared_ptr<const SurfaceLossCounter> lossCounter_;
    uint32_t seenLosses_ = 0;
    bool locked_ = false;
    bool hasColorKey_ = false;
    uint32_t colorKey_ = 0;
    mutable bool spansValid_ = false;
    mutable std::vector<OpaqueSpan> spans_;
    // Per row, for each 64-column block the first stretch ending right of the block's start, then
    // the end of the row's stretches.
    mutable std::vector<uint32_t> spanIndex_;
};

} // namespace kax
