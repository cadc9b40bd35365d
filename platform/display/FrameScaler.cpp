// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display/FrameScaler.h"

#include "platform/system/CpuFeatures.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kax {
namespace {

// Sixteen bytes in the compiler's vector types (SSE2 on x86-64, NEON on ARM).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
// Eight 16-bit lanes hold two pixels of four channels. This is the filter's working form, leaving
// room for a channel times a weight of up to 256.
typedef uint16_t Lanes16 __attribute__((vector_size(16)));
typedef uint32_t Lanes32 __attribute__((vector_size(16)));
typedef uint32_t Lanes32x2 __attribute__((vector_size(32)));

constexpr uint32_t OpaqueAlpha = 0xFF000000;

// Copying through memcpy allows any address: rows of 3-byte pixels put words at odd offsets, where
// a plain pointer cast would break alignment and aliasing rules.
template <class Vector>
Vector load(const void* p) {
    Vector v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Vector>
void store(void* p, const Vector& v) {
    std::memcpy(p, &v, sizeof v);
}

// The high 16 bits of each lane's 32-bit product.
Lanes16 multiplyHigh(Lanes16 a, Lanes16 b) {
#if defined(__SSE2__)
    return Lanes16(_mm_mulhi_epu16(__m128i(a), __m128i(b)));
#else
    typedef uint32_t Wide __attribute__((vector_size(32)));
    // The lanes are widened before multiplying, or the upper half of the product would be lost:
    // 0xFF00 * 0x7FFF shifted right by 16 gives 0x7F7F.
    const Wide product = __builtin_convertvector(a, Wide) * __builtin_convertvector(b, Wide);
    return __builtin_convertvector(product >> 16, Lanes16);
#endif
}

// The low bytes of two vectors' lanes, which hold values up to 255.
Bytes16 narrow(Lanes16 low, Lanes16 high) {
#if defined(__SSE2__)
    // The pack reads lanes as signed and clamps them to 0 to 255, while the other branch keeps the
    // low byte. The two agree only while lanes stay within 255, which callers must ensure.
    return Bytes16(_mm_packus_epi16(__m128i(low), __m128i(high)));
#else
    typedef uint16_t Lanes16x2 __attribute__((vector_size(32)));
    const Lanes16x2 both =
        __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return __builtin_convertvector(both, Bytes16);
#endif
}

// Eight RGB565 pixels as 0xFFRRGGBB, in two vectors of four.
inline void widen16Group(const uint8_t* source, Lanes32& first, Lanes32& second) {
    const Lanes16 p = load<Lanes16>(source);
    // The top bits of each field are repeated below it so that full scale stays full: a red of 31
    // becomes 248 | 7 = 255, a green of 63 becomes 252 | 3 = 255, and 0 stays 0.
    const Lanes16 r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const Lanes16 low = ((b << 3) | (b >> 2)) | ((g << 2) | (g >> 4)) << 8; // blue, green
    const Lanes16 high = ((r << 3) | (r >> 2)) | 0xFF00;                    // red, alpha
    // Pairing each low lane with its high lane puts blue and green in the lower half of a 32-bit
    // pixel, red and alpha in the upper half (little-endian order).
    first = Lanes32(__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11));
    second = Lanes32(__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Must give the same result as widen16Group, since it finishes the rows that function begins;
// otherwise the last pixels of a row would differ in shade.
uint32_t widen16One(const uint8_t* source) {
    uint16_t p;
    std::memcpy(&p, source, 2);
    const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return OpaqueAlpha | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

void widen16(const uint8_t* source, uint32_t pixels, uint32_t* out) {
    uint32_t x = 0;
    for (; x + 8 <= pixels; x += 8) {
        Lanes32 first, second;
        widen16Group(source + 2 * x, first, second);
        store(out + x, first);
        store(out + x + 4, second);
    }
    for (; x < pixels; ++x) out[x] = widen16One(source + 2 * x);
}

// Four 3-byte pixels come from three 4-byte words.
void widen24(const uint8_t* source, uint32_t pixels, uint32_t* out) {
    uint32_t x = 0;
    for (; x + 4 <= pixels; x += 4) {
        // Reads exactly 12 bytes for four pixels, so even the last group stays inside the row. The
        // fourth lane is a filler.
        const Lanes32 w = {load<uint32_t>(source + 3 * x), load<uint32_t>(source + 3 * x + 4),
                           load<uint32_t>(source + 3 * x + 8), 0};
        // Pixel 1 has its blue in the top byte of word 0 and its green and red in the low bytes of
        // word 1; pixel 2 straddles words 1 and 2 in the same way. The top byte of a lane may hold
        // a neighbour's blue until OpaqueAlpha overwrites it.
        const Lanes32 p = {w[0], w[0] >> 24 | w[1] << 8, w[1] >> 16 | w[2] << 16, w[2] >> 8};
        store(out + x, p | OpaqueAlpha);
    }
    for (; x < pixels; ++x)
        out[x] = OpaqueAlpha | uint32_t(source[3 * x + 2]) << 16 | uint32_t(source[3 * x + 1]) << 8 |
                 source[3 * x];
}

void widen32(const uint8_t* source, uint32_t pixels, uint32_t* out) {
    uint32_t x = 0;
    // The frame's fourth byte is forced to 0xFF whatever it held, so the output is opaque.
    for (; x + 4 <= pixels; x += 4) store(out + x, load<Lanes32>(source + 4 * x) | OpaqueAlpha);
    for (; x < pixels; ++x) {
        uint32_t p;
        std::memcpy(&p, source + 4 * x, 4);
        out[x] = p | OpaqueAlpha;
    }
}

// Each pixel factor times side by side.
void repeatPixels(const uint32_t* row, uint32_t pixels, uint32_t factor, uint8_t* out) {
    if (factor == 1) {
        std::memcpy(out, row, size_t(pixels) * 4);
        return;
    }
    uint32_t x = 0;
    // Doubling has its own vector loop: pixels A B C D become A A B B C C D D. Its leftovers, and
    // factors of 3 and up, take the plain loop below.
    if (factor == 2) {
        for (; x + 4 <= pixels; x += 4) {
            const Lanes32 p = load<Lanes32>(row + x);
            store(out + 8 * x, Lanes32x2(__builtin_shufflevector(p, p, 0, 0, 1, 1, 2, 2, 3, 3)));
        }
    }
    for (; x < pixels; ++x)
        for (uint32_t i = 0; i < factor; ++i) std::memcpy(out + 4 * (size_t(x) * factor + i), row + x, 4);
}

// Four 0xAARRGGBB pixels as 16-bit channels, two pixels a vector.
inline void spreadChannels(Bytes16 p, uint16_t* channels) {
    // Interleaving a zero after each byte makes it a 16-bit lane of the same value on a
    // little-endian machine.
    const Bytes16 zero{};
    store(channels, __builtin_shufflevector(p, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    store(channels + 8,
          __builtin_shufflevector(p, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}

#if defined(__x86_64__)
// Both passes of the filter also come in AVX2, twice the lanes a step, where the processor has it.
// Four 3-byte pixels a step as 16-bit channels with an opaque alpha, two pixels a vector; each
// 16-byte load stays inside the row. Returns how many pixels it did; the rest are the caller's.
__attribute__((target("avx2"))) uint32_t spread24Avx2(const uint8_t* source, uint32_t pixels,
                                                      uint16_t* channels) {
    // An index of -1 makes the shuffle write a zero byte. The zeros give each channel its high
    // byte and clear the alpha lane, which the OR below fills with 0xFF.
    const __m128i first = _mm_setr_epi8(0, -1, 1, -1, 2, -1, -1, -1, 3, -1, 4, -1, 5, -1, -1, -1);
    const __m128i second = _mm_setr_epi8(6, -1, 7, -1, 8, -1, -1, -1, 9, -1, 10, -1, 11, -1, -1, -1);
    const __m128i alpha = _mm_setr_epi16(0, 0, 0, 0xFF, 0, 0, 0, 0xFF);
    uint32_t x = 0;
    // Four pixels are taken but six must remain, because the load reads 16 bytes: six pixels are
    // 18 bytes, while five are only 15 and the load would run past the row.
    for (; x + 6 <= pixels; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(channels + 4 * x),
                         _mm_or_si128(_mm_shuffle_epi8(p, first), alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(channels + 4 * x + 8),
                         _mm_or_si128(_mm_shuffle_epi8(p, second), alpha));
    }
    return x;
}

// Two pixels' neighbour pairs, one a 128-bit half.
__attribute__((target("avx2"))) inline __m256i pairOf(const uint16_t* first, const uint16_t* second) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
}

// The horizontal pass in AVX2, four picture pixels a step (see widenedRow). Returns how many pixels
// it did; the rest are the caller's.
__attribute__((target("avx2"))) size_t weighPairsAvx2(const uint16_t* channels, const uint32_t* offsets,
                                                      const uint16_t* weights, uint16_t* out, size_t pixels) {
    size_t i = 0;
    for (; i + 4 <= pixels; i += 4) {
        // Each picture pixel has eight weights, four for its left neighbour and four for its
        // right, so one 256-bit load covers two picture pixels.
        const __m256i weights01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * i));
        const __m256i weights23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 8 * i + 16));
        // The low 16 bits of the product are enough: a channel is at most 255 and a weight at most
        // 256, giving 65280. The two weights add up to 256, so the sum of both neighbours has the
        // same limit.
        const __m256i p01 =
            _mm256_mullo_epi16(pairOf(channels + offsets[i], channels + offsets[i + 1]), weights01);
        const __m256i p23 =
            _mm256_mullo_epi16(pairOf(channels + offsets[i + 2], channels + offsets[i + 3]), weights23);
        // Each half holds a pixel's weighted left and right neighbour: left plus right, in order.
        const __m256i sums =
            _mm256_add_epi16(_mm256_unpacklo_epi64(p01, p23), _mm256_unpackhi_epi64(p01, p23));
        // The unpacks work within 128-bit halves and leave the pixels in the order 0, 2, 1, 3; the
        // permute swaps the middle two back.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_permute4x64_epi64(sums, 0xD8));
    }
    return i;
}

// The vertical pass in AVX2, 32 channels a step: a row of weighted pairs in, a row of pixels out.
// Returns how many channels it did; the rest are the caller's.
__attribute__((target("avx2"))) size_t mixRowsAvx2(const uint16_t* a, const uint16_t* b, uint16_t weightA,
                                                   uint16_t weightB, uint8_t* out, size_t lanes) {
    const __m256i wa = _mm256_set1_epi16(short(weightA)), wb = _mm256_set1_epi16(short(weightB));
    // Half of 256, added before the shift by 8 so that the result is rounded. It also makes up for
    // the fractions the two high products drop.
    const __m256i half = _mm256_set1_epi16(0x80);
    size_t i = 0;
    for (; i + 32 <= lanes; i += 32) {
        __m256i mixed[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 16 * k));
            const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 16 * k));
            const __m256i sum =
                _mm256_add_epi16(_mm256_mulhi_epu16(upper, wa), _mm256_mulhi_epu16(lower, wb));
            // No lane overflows: the weights add up to 0xFFFF and inputs are at most 65280, so the
            // sum is at most 65279, and 65279 + 128 still fits in 16 bits. Shifted, it is 255.
            mixed[k] = _mm256_srli_epi16(_mm256_add_epi16(sum, half), 8);
        }
        // The pack works in 128-bit halves; the permute puts the four quarters back in order.
        const __m256i packed = _mm256_packus_epi16(mixed[0], mixed[1]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    return i;
}
#endif

// A frame row as 16-bit channels, blue, green, red, alpha (0xFF).
void widenToChannels(const uint8_t* source, uint32_t pixels, uint32_t bytesPerPixel, uint32_t* scratch,
                     uint16_t* channels) {
    // Counts the pixels already done. Each branch may stop short of the row's end or, for 24 bits
    // without AVX2, not start at all; the code after them finishes from here.
    uint32_t x = 0;
    if (bytesPerPixel == 2) {
        for (; x + 8 <= pixels; x += 8) {
            Lanes32 first, second;
            widen16Group(source + 2 * x, first, second);
            spreadChannels(Bytes16(first), channels + 4 * x);
            spreadChannels(Bytes16(second), channels + 4 * x + 16);
        }
    } else if (bytesPerPixel == 4) {
        for (; x + 4 <= pixels; x += 4)
            spreadChannels(Bytes16(load<Lanes32>(source + 4 * x) | OpaqueAlpha), channels + 4 * x);
    }
#if defined(__x86_64__)
    else if (bytesPerPixel == 3 && cpuHas(CpuFeature::Avx2))
        x = spread24Avx2(source, pixels, channels);
#endif
    // 24 bits, and what is left of a row: through 0xFFRRGGBB.
    const uint32_t left = pixels - x;
    // scratch must have room for the pixels left, which can be the whole row.
    widenPixels(source + bytesPerPixel * x, left, bytesPerPixel, scratch);
    uint16_t* out = channels + 4 * x;
    uint32_t i = 0;
    for (; i + 4 <= left; i += 4) spreadChannels(load<Bytes16>(scratch + i), out + 4 * i);
    for (; i < left; ++i)
        for (uint32_t c = 0; c < 4; ++c) out[4 * i + c] = uint16_t((scratch[i] >> (8 * c)) & 0xFF);
}

// Callers add spans from top to bottom, so looking at the last one is enough. After {0, 2}, adding
// 2 to 4 extends it to {0, 4}, while adding 6 to 8 starts a new span.
void addSpan(std::vector<RowSpan>& written, int32_t first, int32_t end) {
    if (!written.empty() && written.back().end >= first)
        written.back().end = std::max(written.back().end, end);
    else
        written.push_back({first, end});
}

} // namespace

// A size other than 2 or 3 bytes is read as 4. The output is 0xFFRRGGBB in each case.
void widenPixels(const uint8_t* source, uint32_t pixels, uint32_t bytesPerPixel, uint32_t* out) {
    if (bytesPerPixel == 2)
        widen16(source, pixels, out);
    else if (bytesPerPixel == 3)
        widen24(source, pixels, out);
    else
        widen32(source, pixels, out);
}

// Centres the largest whole multiple of the frame when at least 2 fits, otherwise the largest
// picture of the frame's proportions. A 640 x 480 frame on 1920 x 1080 has factor min(3, 2) = 2: a
// picture of 1280 x 960 at left 320, top 60. On 1366 x 768 the factor is 1, so the height fills
// and the width is 640 * 768 / 480 = 1024, at left 171.
PicturePlace placePicture(int outputWidth, int outputHeight, uint32_t frameWidth, uint32_t frameHeight) {
    PicturePlace place;
    // Negative sizes count as 0, which leads to an empty picture. The 64-bit type keeps the cross
    // products below from overflowing.
    const int64_t w = std::max(outputWidth, 0), h = std::max(outputHeight, 0);
    const int64_t fw = frameWidth, fh = frameHeight;
    if (fw == 0 || fh == 0) return place;
    int64_t pictureWidth = 0, pictureHeight = 0;
    const int64_t factor = std::min(w / fw, h / fh);
    if (factor >= 2) {
        pictureWidth = fw * factor;
        pictureHeight = fh * factor;
    } else if (w * fh > h * fw) { // wider than the frame: bars left and right
        pictureHeight = h;
        pictureWidth = fw * h / fh;
    } else {
        pictureWidth = w;
        pictureHeight = fh * w / fw;
    }
    place.picture.left = int32_t((w - pictureWidth) / 2);
    place.picture.top = int32_t((h - pictureHeight) / 2);
    place.picture.right = place.picture.left + int32_t(pictureWidth);
    place.picture.bottom = place.picture.top + int32_t(pictureHeight);
    // Also catches a picture of exactly the frame's size, which did not go through the factor
    // branch: it gets a factor of 1 and is copied unfiltered. An empty picture gets 0.
    if (pictureWidth % fw == 0 && pictureWidth / fw == pictureHeight / fh && pictureHeight % fh == 0)
        place.wholeFactor = uint32_t(pictureWidth / fw);
    return place;
}

// A picture pixel's centre maps to (i + 1/2) * frame / picture - 1/2 in the frame, kept within the
// frame's first and last pixel, in 16.16 fixed point.
std::vector<FrameScaler::Tap> FrameScaler::tapsFor(uint32_t pictureSize, uint32_t frameSize) {
    std::vector<Tap> taps(pictureSize);
    // The clamp to this value gives the last frame pixel a weight of 0, so a tap never gives
    // weight to a pixel beyond the frame.
    const int64_t last = (int64_t(frameSize) - 1) << 16;
    for (uint32_t i = 0; i < pictureSize; ++i) {
        // For a frame of 480 and a picture of 720, i = 0 gives -10923, kept at 0; i = 1 gives
        // 32768, halfway between pixels 0 and 1; i = 2 gives 76458, which is pixel 1 with a weight
        // of 10922 out of 65536 for pixel 2.
        const int64_t at = (int64_t(2 * i + 1) * frameSize << 16) / (2 * int64_t(pictureSize)) - 0x8000;
        const int64_t kept = std::clamp<int64_t>(at, 0, last);
        taps[i] = {uint32_t(kept >> 16), uint32_t(kept & 0xFFFF)};
    }
    return taps;
}

// Prepares the tables and buffers that scale() relies on, so it must run before scale() and again
// whenever the frame's size, its depth or the picture's place changes.
void FrameScaler::configure(uint32_t frameWidth, uint32_t frameHeight, uint32_t bitsPerPixel,
                            const PicturePlace& place) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    bytesPerPixel_ = bitsPerPixel / 8;
    place_ = place;
    // Both ways of scaling use this row, so it is sized before the early return; what follows the
    // return serves the filter alone.
    row32_.assign(frameWidth, 0);
    widenedOf_[0] = widenedOf_[1] = UINT32_MAX;
    columns_.clear();
    rows_.clear();
    if (place.wholeFactor != 0 || place.picture.empty()) return;
    columns_ = tapsFor(uint32_t(place.picture.width()), frameWidth);
    rows_ = tapsFor(uint32_t(place.picture.height()), frameHeight);
    columnWeights_.resize(columns_.size() * 8);
    columnOffsets_.resize(columns_.size());
    for (size_t x = 0; x < columns_.size(); ++x) {
        columnOffsets_[x] = 4 * columns_[x].first;
        // Horizontal weights are rounded from 16 bits to 8 so that channel times weight fits a
        // 16-bit lane. A tap weight of 10922 becomes 43 for the right neighbour, leaving 213 for
        // the left.
        const uint16_t second = uint16_t((columns_[x].weight + 0x80) >> 8); // 0 to 256
        for (int lane = 0; lane < 4; ++lane) {
            columnWeights_[8 * x + lane] = uint16_t(256 - second);
            columnWeights_[8 * x + 4 + lane] = second;
        }
    }
    // One pixel longer than the frame: the tap of the last column still loads two neighbours, and
    // the second would lie past the end.
    channels_.assign(4 * (size_t(frameWidth) + 1), 0);
    for (auto& row : widened_) row.assign(4 * columns_.size(), 0);
}

// Draws only inside the picture's rectangle, leaving the bars untouched. A null changedRows means
// the whole frame is drawn; otherwise a zero byte marks a frame row as unchanged. Spans are
// appended to written in target rows, without clearing what it holds.
void FrameScaler::scale(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows,
                        uint8_t* target, ptrdiff_t targetPitch, std::vector<RowSpan>& written) {
    if (place_.picture.empty()) return;
    uint8_t* origin = target + place_.picture.top * targetPitch + ptrdiff_t(place_.picture.left) * 4;
    if (place_.wholeFactor != 0)
        replicate(frame, framePitch, changedRows, origin, targetPitch, written);
    else
        filter(frame, framePitch, changedRows, origin, targetPitch, written);
}

void FrameScaler::replicate(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows,
                            uint8_t* target, ptrdiff_t targetPitch, std::vector<RowSpan>& written) {
    const uint32_t factor = place_.wholeFactor;
    const size_t rowBytes = size_t(frameWidth_) * factor * 4;
    for (uint32_t y = 0; y < frameHeight_; ++y) {
        if (changedRows != nullptr && changedRows[y] == 0) continue;
        widenPixels(frame + y * framePitch, frameWidth_, bytesPerPixel_, row32_.data());
        uint8_t* first = target + ptrdiff_t(y * factor) * targetPitch;
        repeatPixels(row32_.data(), frameWidth_, factor, first);
        // The widened row is built once and copied down for the rest of its block, which saves
        // converting the pixels again.
        for (uint32_t i = 1; i < factor; ++i) std::memcpy(first + i * targetPitch, first, rowBytes);
        addSpan(written, place_.picture.top + int32_t(y * factor),
                place_.picture.top + int32_t((y + 1) * factor));
    }
}

// Returns frame row y stretched to the picture's width, its channels scaled by 256. Two slots
// cache the latest rows: moving down the picture, the lower row of one step is often the upper row
// of the next and need not be built again. The pointer is good only until its slot is reused; keep
// names the row that must survive this call.
const uint16_t* FrameScaler::widenedRow(const uint8_t* frame, ptrdiff_t framePitch, uint32_t y,
                                        uint32_t keep) {
    for (int slot = 0; slot < 2; ++slot)
        if (widenedOf_[slot] == y) return widened_[slot].data();
    const uint32_t slot = widenedOf_[0] == keep ? 1 : 0; // never the row the caller holds
    widenedOf_[slot] = y;
    const uint32_t width = frameWidth_;
    uint16_t* channels = channels_.data();
    widenToChannels(frame + y * framePitch, width, bytesPerPixel_, row32_.data(), channels);
    // Eight bytes are one pixel's four channels. The copy fills the extra place at the end of the
    // row.
    std::memcpy(channels + 4 * width, channels + 4 * (width - 1), 8); // the right neighbour of the last
    uint16_t* out = widened_[slot].data();
    const uint32_t* offsets = columnOffsets_.data();
    const uint16_t* weights = columnWeights_.data();
    const size_t pictureWidth = columns_.size();
    // Two neighbours' channels in one vector, each half weighted, the halves added; two picture
    // pixels a vector, four a turn.
    auto weighted = [&](size_t i) {
        return load<Lanes16>(channels + offsets[i]) * load<Lanes16>(weights + 8 * i);
    };
    auto pair = [](Lanes16 first, Lanes16 second) {
        return __builtin_shufflevector(first, second, 0, 1, 2, 3, 8, 9, 10, 11) +
               __builtin_shufflevector(first, second, 4, 5, 6, 7, 12, 13, 14, 15);
    };
    size_t i = 0;
#if defined(__x86_64__)
    if (cpuHas(CpuFeature::Avx2)) i = weighPairsAvx2(channels, offsets, weights, out, pictureWidth);
#endif
    // Carries on from where the AVX2 pass stopped, or from 0 without it. The arithmetic is the
    // same, so the join does not show.
    for (; i + 4 <= pictureWidth; i += 4) {
        const Lanes16 p0 = weighted(i), p1 = weighted(i + 1), p2 = weighted(i + 2), p3 = weighted(i + 3);
        store(out + 4 * i, pair(p0, p1));
        store(out + 4 * i + 8, pair(p2, p3));
    }
    for (; i < pictureWidth; ++i) {
        const Lanes16 product = weighted(i);
        // Swapping the halves brings the right neighbour's products beside the left's; only the
        // low four lanes of the sum are stored.
        const Lanes16 sum = product + __builtin_shufflevector(product, product, 4, 5, 6, 7, 0, 1, 2, 3);
        std::memcpy(out + 4 * i, &sum, 8);
    }
    return out;
}

void FrameScaler::filter(const uint8_t* frame, ptrdiff_t framePitch, const uint8_t* changedRows,
                         uint8_t* target, ptrdiff_t targetPitch, std::vector<RowSpan>& written) {
    const size_t lanes = 4 * columns_.size();
    // The cache knows rows by number alone, so without this reset a row of the previous frame
    // would be taken for the same row of this one.
    widenedOf_[0] = widenedOf_[1] = UINT32_MAX; // a new frame
    for (size_t y = 0; y < rows_.size(); ++y) {
        // At the bottom edge there is no row below, so the last one serves as both.
        const uint32_t upper = rows_[y].first, lower = std::min(upper + 1, frameHeight_ - 1);
        // A picture row depends on two frame rows and may be skipped only when both are unchanged.
        if (changedRows != nullptr && changedRows[upper] == 0 && changedRows[lower] == 0) continue;
        // No row is held yet, so either slot may be overwritten. The next call passes upper as
        // keep, or building the lower row could overwrite what a points to.
        const uint16_t* a = widenedRow(frame, framePitch, upper, UINT32_MAX);
        // With a weight of 0 the lower row adds nothing, so it is not built.
        const uint16_t* b = rows_[y].weight != 0 ? widenedRow(frame, framePitch, lower, upper) : a;
        // Vertical weights keep their 16 bits because multiplyHigh takes the full product. They
        // add up to 0xFFFF, as 0x10000 would not fit a lane. For a white channel (65280) over a
        // black one at weight 0x8000, the upper product is 32639; adding 128 and shifting by 8
        // gives 127.
        const Lanes16 weightB = Lanes16{} + uint16_t(rows_[y].weight),
                      weightA = Lanes16{} + uint16_t(0xFFFF - rows_[y].weight);
        uint8_t* out = target + ptrdiff_t(y) * targetPitch;
        auto mix = [&](size_t i) {
            const Lanes16 sum =
                multiplyHigh(load<Lanes16>(a + i), weightA) + multiplyHigh(load<Lanes16>(b + i), weightB);
            return Lanes16((sum + 0x80) >> 8);
        };
        size_t i = 0;
#if defined(__x86_64__)
        if (cpuHas(CpuFeature::Avx2))
            i = mixRowsAvx2(a, b, uint16_t(0xFFFF - rows_[y].weight), uint16_t(rows_[y].weight), out, lanes);
#endif
        // After the AVX2 pass fewer than 32 channels are left, so this loop then does nothing and
        // the two below finish the row.
        for (; i + 32 <= lanes; i += 32) {
            store(out + i, narrow(mix(i), mix(i + 8)));
            store(out + i + 16, narrow(mix(i + 16), mix(i + 24)));
        }
        for (; i + 16 <= lanes; i += 16) store(out + i, narrow(mix(i), mix(i + 8)));
        for (; i < lanes; i += 4) { // a picture width that is not a multiple of four
            const uint32_t wa = 0xFFFF - rows_[y].weight, wb = rows_[y].weight;
            // The same steps as mix, one channel at a time. The products fit 32 bits without a
            // sign: 65280 * 65535 is below 2 to the 32nd.
            for (size_t c = 0; c < 4; ++c)
                out[i + c] = uint8_t((((a[i + c] * wa) >> 16) + ((b[i + c] * wb) >> 16) + 0x80) >> 8);
        }
        addSpan(written, place_.picture.top + int32_t(y), place_.picture.top + int32_t(y) + 1);
    }
}

} // namespace kax
