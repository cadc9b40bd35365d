#include "platform/display/Surface.h"

#include "platform/display/KeyedRows.h"

#include <cstring>

namespace kax {
namespace {

// Rows start on 4-byte boundaries, as display memory usually does; code must honour the pitch.
int32_t pitchFor(uint32_t width, uint32_t bytesPerPixel) {
    return static_cast<int32_t>((width * bytesPerPixel + 3) & ~3u);
}

// What restored memory holds until it is redrawn: a pattern nobody draws on purpose.
constexpr uint8_t RestoredMemoryByte = 0xA5;

} // namespace

Surface::Surface(uint32_t width, uint32_t height, const PixelLayout& layout,
                 std::shared_ptr<const SurfaceLossCounter> lossCounter)
    : width_(width), height_(height), layout_(layout), pitch_(pitchFor(width, layout.bytesPerPixel())),
      pixels_(size_t(pitch_) * height), lossCounter_(std::move(lossCounter)) {
    if (lossCounter_ != nullptr) seenLosses_ = lossCounter_->losses;
}

void Surface::restore() {
    if (!isLost()) return;
    seenLosses_ = lossCounter_->losses;
    std::memset(pixels_.data(), RestoredMemoryByte, pixels_.size());
}

bool Surface::lock(uint8_t*& pixels, int32_t& pitch) {
    if (isLost() || locked_) return false;
    locked_ = true;
    pixels = pixels_.data();
    pitch = pitch_;
    return true;
}

void Surface::setColorKey(uint32_t key) {
    hasColorKey_ = true;
    colorKey_ = key;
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

    const uint32_t bpp = layout_.bytesPerPixel();
    const uint32_t count = uint32_t(destination.width());
    const size_t rowBytes = size_t(count) * bpp;
    const uint8_t* from =
        source.pixels_.data() + size_t(sourceRect.top) * source.pitch_ + size_t(sourceRect.left) * bpp;
    uint8_t* to = pixels_.data() + size_t(destination.top) * pitch_ + size_t(destination.left) * bpp;
    const int32_t rows = destination.height();
    // A blit within one surface downwards must copy the bottom row first.
    const bool backwards = &source == this && destination.top > sourceRect.top;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t row = backwards ? rows - 1 - i : i;
        const uint8_t* s = from + size_t(row) * source.pitch_;
        uint8_t* d = to + size_t(row) * pitch_;
        if (!keyed || !source.hasColorKey_) {
            std::memmove(d, s, rowBytes);
        } else if (bpp == 2) {
            copyRowKeyed16(d, s, count, uint16_t(source.colorKey_));
        } else if (bpp == 3) {
            copyRowKeyed24(d, s, count, source.colorKey_);
        } else {
            copyRowKeyed32(d, s, count, source.colorKey_);
        }
    }
    return true;
}

bool Surface::fill(const Rect& destination, uint32_t pixel) {
    if (!holds(destination) || isLost() || locked_) return false;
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
