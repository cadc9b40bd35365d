// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/graphics/FrameScene.h"

#include "game/GameContent.h"
#include "graphics/FontDescription.h"
#include "graphics/FontText.h"
#include "graphics/Layer.h"
#include "graphics/SpriteDraw.h"
#include "graphics/SpriteSheet.h"
#include "platform/system/Paths.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace kax::bench {
namespace {

// Layer sheets hold their tiles side by side; the keyed ones cover the lower part of the screen.
struct TileShape {
    // Sizes are in pixels and top is the screen row where the tile begins. In each of the four
    // shapes top plus height is 480, so the layers all reach the bottom edge.
    int32_t width, height, top;
};
constexpr TileShape LayerTiles[4] = {{80, 480, 0}, {80, 320, 160}, {115, 240, 240}, {80, 120, 360}};
constexpr uint32_t LayerSlotOfShape[4] = {0, 1, 2, 3};

const ImageName SceneNames[6] = {{"L1", 0, 0}, {"L2", 0, 0},   {"L3", 0, 0},
                                 {"L4", 0, 0}, {"Objs", 0, 0}, {"Font", 0, 1}};

constexpr uint32_t Key = 0x0001;

enum class Art { Sky, Scenery, Figures, Glyphs };

// Whether a pixel of a picture is transparent, with shapes like the game's: scenery under a ragged
// skyline with gaps between branches, figures as upright bodies in 40-pixel cells, glyphs as strokes.
bool transparentAt(Art art, uint32_t x, uint32_t y, uint32_t height) {
    switch (art) {
    case Art::Sky:
        return false;
    case Art::Scenery: {
        // Rolling hills with bushes on them.
        const double hills = 25.0 * (1.0 + std::sin(x / 37.0)) + 6.0 * std::sin(x / 5.0);
        const uint32_t skyline = height / 4 + uint32_t(hills);
        // The gaps are cells of 12 x 10 pixels, one in five along a row. They stop at three
        // quarters of the height, so the ground below stays solid.
        return y < skyline || ((x / 12 + y / 10) % 5 == 0 && y < height * 3 / 4);
    }
    case Art::Figures: {
        const int dx = int(x % 40) - 20, dy = int(y) - 34;
        // An ellipse around column 20, row 34: 4 dx² + dy² < 916 reaches 15 pixels sideways and 30
        // up and down. The head is a disc around row 8. Column 0 of a cell stays transparent, so
        // neighbouring figures do not touch.
        const bool body = dx * dx * 4 + dy * dy < 24 * 24 + 10 * 10 * 4 - 60;
        const int hx = int(x % 40) - 20, hy = int(y) - 8;
        return !(body || hx * hx + hy * hy < 49);
    }
    case Art::Glyphs:
        // The character plays no part: each glyph is the same box with a crossbar, opaque in
        // columns 0-2 and 11-13 and in rows 0-2, 9-10 and 17-19.
        return !((x % 14) < 3 || (x % 14) > 10 || y < 3 || y > 16 || (y > 8 && y < 11));
    }
    return false;
}

void paint(Surface& s, uint32_t seed, Art art) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    s.lock(pixels, pitch);
    const uint32_t bytes = s.layout().bytesPerPixel();
    for (uint32_t y = 0; y < s.height(); ++y)
        for (uint32_t x = 0; x < s.width(); ++x) {
            // Bit 0x100 is forced on in opaque pixels and is clear in Key, so no colour can turn
            // transparent by accident. The bit lies in the low two bytes and so survives the copy
            // at 16 bits too. The seed shifts the colours from sheet to sheet.
            const uint32_t v =
                transparentAt(art, x, y, s.height()) ? Key : (0x2040 + x * 3 + y * 5 + seed) | 0x100;
            std::memcpy(pixels + size_t(y) * pitch + size_t(x) * bytes, &v, bytes);
        }
    s.unlock();
    if (art != Art::Sky) s.setColorKey(Key);
}

// Packs the frames behind a zeroed header in list order, so that a frame's index in the list is
// its number in the sheet.
std::vector<uint8_t> frames(const std::vector<SpriteFrame>& list) {
    std::vector<uint8_t> bytes(SpriteSheetHeaderSize + list.size() * SpriteFrameRecordSize, 0);
    for (size_t i = 0; i < list.size(); ++i)
        writeSpriteFrame(bytes.data() + SpriteSheetHeaderSize + i * SpriteFrameRecordSize, list[i]);
    return bytes;
}

// Digits and capitals, 14 x 20 glyphs side by side with a 16-pixel advance.
std::vector<uint8_t> font() {
    const uint8_t first = '0', last = 'Z';
    std::vector<uint8_t> bytes(FontHeaderSize + (last - first + 1) * FontGlyphRecordSize, 0);
    writeFontHeader(bytes.data(), {first, last, 127 + 16, 127});
    for (uint32_t c = first; c <= last; ++c) {
        // The glyph's column in the sheet follows from its code: 'A' is 17 after '0' and starts at
        // 17 * 14 = 238.
        const Glyph g{14, 20, 127, 127, 127 + 16, 127, uint16_t((c - first) * 14), 0};
        writeGlyph(bytes.data() + FontHeaderSize + (c - first) * FontGlyphRecordSize, g);
    }
    return bytes;
}

} // namespace

std::string benchArchivePath() {
    const std::string exe = executablePath();
    // Keeps the directory with its slash. Without a slash rfind gives npos, npos + 1 wraps to 0,
    // and the name is relative to the working directory.
    return exe.substr(0, exe.rfind('/') + 1) + "kax.stg";
}

FrameScene::FrameScene(uint32_t depth, const std::string& archivePath) {
    PixelLayout layout;
    pixelLayoutFor(depth, layout);
    back_ = std::make_unique<Surface>(640, 480, layout);
    back_->setDeferred(true); // as the display's back buffer
    if (!loadPictures(depth, archivePath)) makePictures(layout);
}

bool FrameScene::loadPictures(uint32_t depth, const std::string& archivePath) {
    // Must come before the window is created. The last argument 0 leaves a driver already set in
    // the environment in force.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!archive_.open(archivePath) || !window_.create("Kax bench", false)) return false;
    // Held locally until the pictures are loaded: fromArchive() tests display_, which therefore
    // has to stay null on each failing path.
    auto display = std::make_unique<DisplayDevice>();
    if (!display->create(window_, 640, 480, depth, true) || display->bitsPerPixel != depth) return false;
    images_ = std::make_unique<ImageSet>(gameImages);
    try {
        images_->loadAll(archive_, *display);
    } catch (const std::exception&) {
        images_.reset();
        return false;
    }
    display_ = std::move(display);
    figureSlot_ = 4; // "SpriteObjs": walkers of about 35 x 70
    scoreSlot_ = 8;  // "GameScore"
    wordSlot_ = 6;   // "GameWordGood"
    figureFrames_ = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21};
    return true;
}

// The same members as loadPictures fills, from computed pixels. The order of the pushes to
// descriptions_ is fixed: layers 0 to 3, figures 4, font 5, since the last loop pairs them with
// the slots by index.
void FrameScene::makePictures(const PixelLayout& layout) {
    images_ = std::make_unique<ImageSet>(SceneNames);
    ImageSet& images = *images_;
    images.slots = std::make_unique<ImageSlot[]>(images.count);
    figureSlot_ = 4;
    scoreSlot_ = wordSlot_ = 5;
    figureFrames_ = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    for (uint32_t l = 0; l < 4; ++l) {
        const TileShape& t = LayerTiles[l];
        // Four sheets serve the layers: the fourth is built from descriptor 4, and descriptor 3
        // gets no sheet of its own.
        const LayerDesc& desc = layerDescs[l == 3 ? 4 : l];
        const uint32_t tiles = desc.tileCount;
        // A frame's first four numbers are distances from the hot spot to the left, right, top and
        // bottom edges. For tile 2 of an 80-pixel layer they begin with -160 and 240: it spans
        // columns 160 to 240 of the world.
        std::vector<SpriteFrame> list;
        // Each tile's left edge is its place in the layer's world: the hot spot is the world's origin.
        for (uint32_t i = 0; i < tiles; ++i)
            list.push_back({int16_t(-int32_t(i) * t.width), int16_t((i + 1) * t.width), int16_t(-t.top),
                            int16_t(t.top + t.height), uint16_t(i * t.width), 0});
        descriptions_.push_back(frames(list));
        ImageSlot& slot = images.slots[LayerSlotOfShape[l]];
        slot.surface = std::make_unique<Surface>(tiles * t.width, t.height, layout);
        paint(*slot.surface, l, desc.keyed != 0 ? Art::Scenery : Art::Sky);
    }
    // Ten figures of 40 x 60 with the hot spot at their feet.
    std::vector<SpriteFrame> figures;
    for (uint16_t i = 0; i < 10; ++i) figures.push_back({20, 20, 55, 5, uint16_t(i * 40), 0});
    descriptions_.push_back(frames(figures));
    images.slots[figureSlot_].surface = std::make_unique<Surface>(400, 60, layout);
    paint(*images.slots[figureSlot_].surface, 9, Art::Figures);

    descriptions_.push_back(font());
    // 43 glyphs, '0' to 'Z' inclusive, matching the range in font().
    images.slots[5].surface = std::make_unique<Surface>(43 * 14, 20, layout);
    paint(*images.slots[5].surface, 5, Art::Glyphs);

    for (uint32_t i = 0; i < images.count; ++i) {
        // The slots only point into descriptions_, which owns the bytes and must keep them
        // unchanged as long as the images are used.
        images.slots[i].description.data = descriptions_[i].data();
        images.slots[i].description.dataSize = uint32_t(descriptions_[i].size());
    }
}

namespace {
// Where the figures stand: spread over the screen's lower two thirds.
Point figureAt(uint32_t i) {
    // Fixed arithmetic instead of random numbers, so that draw() and blits() place the figures
    // alike. Figure 7 stands at 20 + 679 % 620 = 79 and 120 + 371 % 340 = 151.
    return {int32_t(20 + (i * 97) % 620), int32_t(120 + (i * 53) % 340)};
}

struct SceneText {
    const char* text;
    int32_t x, y;
    bool word;
};
// The made-up font covers '0' to 'Z', so new texts should keep to digits and capitals.
constexpr SceneText SceneTexts[] = {
    {"004711", 500, 30, false}, {"89", 20, 30, false}, {"BANANE", 250, 80, true}};
} // namespace

// Draws back to front: the figures come after layer 2, so later layers can cover them, and the
// texts lie on top. blits() repeats this order and must change together with it.
void FrameScene::draw(Surface& back) const {
    const ImageSet& images = *images_;
    for (uint32_t l = 0; l < LayerCount; ++l) {
        const LayerDesc& desc = layerDescs[l];
        drawLayerTiles(back, images, desc, layerOffset(desc, SceneScroll));
        if (l == 2)
            for (uint32_t i = 0; i < SceneFigures; ++i) {
                const Point at = figureAt(i);
                // The frames are used in turn: 60 figures show each of ten made-up frames six
                // times, or each of twelve archive frames five times.
                drawFrameAt(back, images, figureSlot_, figureFrames_[i % figureFrames_.size()], at.x, at.y);
            }
    }
    for (const SceneText& t : SceneTexts)
        drawText(images, back, t.word ? wordSlot_ : scoreSlot_, t.text, 32, t.x, t.y);
}

std::vector<SceneBlit> FrameScene::blits() const {
    const ImageSet& images = *images_;
    std::vector<SceneBlit> out;
    auto add = [&](uint32_t slot, FramePlacement p, bool keyed) {
        // p is a copy, so clipping it leaves the caller's placement alone. What lies wholly off
        // the screen is left out of the list.
        if (!clipToScreen(p)) return;
        // The source takes its size from the clipped rectangle, so both sides of the blit are
        // equally large.
        out.push_back({slot,
                       {p.sheet.x, p.sheet.y, p.sheet.x + p.rect.width(), p.sheet.y + p.rect.height()},
                       {p.rect.left, p.rect.top},
                       keyed});
    };
    for (uint32_t l = 0; l < LayerCount; ++l) {
        const LayerDesc& desc = layerDescs[l];
        const ImageSlot& sheet = images.slot(desc.slot);
        for (uint32_t i = 0; i < desc.tileCount; ++i) {
            FramePlacement p;
            // The hot spot is the world's origin, so scrolling moves it left of the screen: at an
            // offset of 640 it lies at -640, and the tile whose left edge is 640 in the world
            // lands at column 0.
            if (frameRect(sheet.description.data, sheet.description.dataSize, desc.tiles[i],
                          -int32_t(layerOffset(desc, SceneScroll)), 0, p))
                add(desc.slot, p, desc.keyed != 0);
        }
        if (l == 2)
            for (uint32_t i = 0; i < SceneFigures; ++i) {
                const Point at = figureAt(i);
                FramePlacement p;
                if (frameRect(images, figureSlot_, figureFrames_[i % figureFrames_.size()], at.x, at.y, p))
                    add(figureSlot_, p, true);
            }
    }
    for (const SceneText& t : SceneTexts) {
        const uint32_t slot = t.word ? wordSlot_ : scoreSlot_;
        const FontView f = FontView::of(images.slot(slot));
        int32_t x = t.x;
        for (const char* c = t.text; *c != '\0'; ++c) {
            FramePlacement p;
            Point advance;
            if (glyphAt(f, uint8_t(*c), x, t.y, p, advance)) add(slot, p, true);
            // Outside the test above, so the pen position does not depend on whether the glyph
            // gave a blit.
            x += advance.x;
        }
    }
    return out;
}

} // namespace kax::bench
