// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stgview/ContentViews.h"

#include "game/GameContent.h"
#include "graphics/FontText.h"
#include "graphics/ImageName.h"
#include "graphics/Layer.h"
#include "graphics/LayerDesc.h"
#include "graphics/SpriteDraw.h"
#include "graphics/SpriteSheet.h"
#include "hub/HubContent.h"
#include "tools/stgview/HeadlessImages.h"
#include "tools/stgview/PanoramaFigures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kax {

namespace {

// Paints two pictures from an archive's image sets, decoded without a display. The contact sheet
// works in two passes: the first walks the slots and records sections and cells with their final
// coordinates, which yields the picture's height; the second paints those records onto a surface
// of that size. The panorama paints the layers in index order, with figures before and after the
// tiles, then the score display on top. Both load the same three sets first and hand back a
// failure if loading fails.
constexpr int32_t SheetWidth = 1800;
constexpr int32_t Margin = 10;
constexpr int32_t Pad = 6;
constexpr int32_t LabelHeight = 14;
constexpr int32_t TitleHeight = 30;
// The archive's own contents take about 7,400 rows; a description with many thousands of frames
// would ask for gigabytes.
constexpr int32_t MaxSheetHeight = 30000;

// The contact sheet is painted on the colour the highscore fonts' soft edges are blended into.
struct Colour {
    uint8_t r, g, b;
};
constexpr Colour Board{34, 46, 86};
constexpr Colour CheckLight{150, 150, 160};
constexpr Colour CheckDark{118, 118, 130};
constexpr Colour FrameEdge{255, 220, 60};
constexpr Colour HotSpot{255, 40, 40};

// Cells and sections keep pointers to these sets, so a Sets object must outlive them;
// drawContactSheet holds them all as locals, with the sets declared first.
struct Sets {
    Sets() : ui(applicationImages), game(gameImages), hub(highscoreImages) {}
    HeadlessFormat format;
    ImageSet ui;
    ImageSet game;
    ImageSet hub;

    Result<> load(StorageArchive& archive) {
        for (ImageSet* set : {&ui, &game, &hub})
            if (Result<> loaded = loadHeadlessSet(*set, archive, format); !loaded) return loaded;
        return {};
    }
    uint32_t pixel(Colour c) const { return format.table.pixel(c.r, c.g, c.b); }
};

// One cell of the contact sheet: a frame of a sheet or a glyph of a font.
struct Cell {
    const ImageSet* set;
    uint32_t slot;
    uint32_t index; // frame number or character code
    bool glyph;
    Rect box;    // the frame or glyph in the cell, screen coordinates
    Point hot;   // hot spot or pen point
    Point sheet; // top left in the sheet picture
    Point label; // pen of the label
};

struct Section {
    std::string title;
    Point titlePen;
    const ImageSet* set;
    uint32_t slot;
    bool font;
    Point samplePen;
};

// The line runs just outside r, so it hides no pixel of the picture in it: for left 10 and right
// 20 it fills columns 9 and 20, as right and bottom are exclusive.
void outline(Surface& s, const Rect& r, uint32_t pixel) {
    const Rect edges[] = {{r.left - 1, r.top - 1, r.right + 1, r.top},
                          {r.left - 1, r.bottom, r.right + 1, r.bottom + 1},
                          {r.left - 1, r.top, r.left, r.bottom},
                          {r.right, r.top, r.right + 1, r.bottom}};
    for (const Rect& e : edges) s.fill(e, pixel);
}

// Squares are counted from r's own corner, so a box starts with a light one; the last column and
// row are cut at r's edge. A box 20 wide gets squares of 8, 8 and 4.
void checker(Surface& s, const Rect& r, uint32_t light, uint32_t dark) {
    for (int32_t y = r.top; y < r.bottom; y += 8)
        for (int32_t x = r.left; x < r.right; x += 8)
            s.fill({x, y, std::min(x + 8, r.right), std::min(y + 8, r.bottom)},
                   ((x - r.left) / 8 + (y - r.top) / 8) % 2 ? dark : light);
}

// Each arm is 9 pixels long and 1 thick, centred on p. Clipping to inside keeps a far-off hot spot
// from marking other cells; nothing is drawn then.
void cross(Surface& s, Point p, const Rect& inside, uint32_t pixel) {
    const Rect arms[] = {{p.x - 4, p.y, p.x + 5, p.y + 1}, {p.x, p.y - 4, p.x + 1, p.y + 5}};
    for (const Rect& a : arms) {
        Rect c{std::max(a.left, inside.left), std::max(a.top, inside.top), std::min(a.right, inside.right),
               std::min(a.bottom, inside.bottom)};
        if (!c.empty()) s.fill(c, pixel);
    }
}

} // namespace

Result<std::unique_ptr<Surface>> drawContactSheet(StorageArchive& archive) {
    Sets sets;
    if (Result<> loaded = sets.load(archive); !loaded) return Failure{loaded.reason()};

    // Layout: every sheet and font gets a title row and its cells flow left to right.
    std::vector<Section> sections;
    std::vector<Cell> cells;
    int32_t x = Margin, y = Margin, rowHeight = 0;
    auto newRow = [&] {
        y += rowHeight;
        x = Margin;
        rowHeight = 0;
    };
    auto place = [&](Cell cell, int32_t w, int32_t h, int32_t hotX, int32_t hotY) {
        // Narrow frames still get 28 pixels of width for the number label: w 10 and h 20 give a
        // cell of 40 by 46.
        const int32_t cellW = std::max(w, 28) + 2 * Pad, cellH = h + 2 * Pad + LabelHeight;
        // The x > Margin test keeps a cell wider than the sheet from opening another row when it
        // already stands at a row's start.
        if (x + cellW > SheetWidth - Margin && x > Margin) newRow();
        cell.label = {x + Pad, y + LabelHeight - 3};
        cell.box = {x + Pad, y + LabelHeight + Pad, x + Pad + w, y + LabelHeight + Pad + h};
        cell.hot = {cell.box.left + hotX, cell.box.top + hotY};
        cells.push_back(cell);
        x += cellW;
        rowHeight = std::max(rowHeight, cellH);
    };
    const struct { const ImageSet* set; } groups[] = {{&sets.ui}, {&sets.game}, {&sets.hub}};
    for (const auto& group : groups) {
        const ImageSet& set = *group.set;
        for (uint32_t slot = 0; slot < set.count; ++slot) {
            newRow();
            const ImageSlot& s = set.slot(slot);
            const bool font = set.names[slot].descriptionKind == ImageDescriptionFont;
            sections.push_back({set.names[slot].name, {Margin, y + 22}, &set, slot, font, {}});
            y += TitleHeight;
            const uint8_t* data = s.description.data;
            const uint32_t size = s.description.dataSize;
            // Fails once the sheet has grown past its height.
            auto room = [&]() -> Result<> {
                if (y + rowHeight <= MaxSheetHeight) return {};
                return Failure{descriptionFileOf(set.names[slot]) +
                               ": too many frames for a contact sheet of at most " +
                               std::to_string(MaxSheetHeight) + " pixels"};
            };
            if (!font) {
                for (uint32_t f = 0; f < spriteFrameCount(size); ++f) {
                    SpriteFrame frame;
                    readSpriteFrame(data, size, f, frame);
                    // An empty frame gets a box of 1 by 1, so its number still appears in the
                    // sheet.
                    const int32_t w = std::max(frame.width(), 1), h = std::max(frame.height(), 1);
                    place({&set, slot, f, false, {}, {}, {frame.sheetX, frame.sheetY}, {}}, w, h, frame.left,
                          frame.up);
                    if (const Result<> left = room(); !left) return Failure{left.reason()};
                }
                continue;
            }
            FontHeader header;
            if (!readFontHeader(data, size, header)) continue;
            // The 32-bit counter can pass 255, so the loop also ends for a font whose last
            // character is 255.
            for (uint32_t code = header.firstChar; code <= header.lastChar; ++code) {
                Glyph g;
                if (!readGlyph(data, size, uint8_t(code), g) || g.width == 0) continue;
                // Offsets are stored with FontBias added. The box starts ox right of the pen and
                // ends oy below it, so inside the box the pen lies at -ox, height - oy: height 12
                // and oy 2 put it at row 10.
                const int32_t ox = int32_t(g.offsetX) - FontBias, oy = int32_t(g.offsetY) - FontBias;
                place({&set, slot, code, true, {}, {}, {g.glyphSheetX, g.glyphSheetY}, {}}, g.width, g.height,
                      -ox, g.height - oy);
            }
            // Ends the glyph row first, so that the sample line gets 46 rows of its own below the
            // glyphs, with its pen 34 down.
            newRow();
            sections.back().samplePen = {Margin, y + 34};
            y += 46;
            if (const Result<> left = room(); !left) return Failure{left.reason()};
        }
    }
    newRow();
    const int32_t height = y + Margin;

    auto out = std::make_unique<Surface>(SheetWidth, height, sets.format.layout);
    out->fill({0, 0, SheetWidth, height}, sets.pixel(Board));
    for (const Section& section : sections) {
        drawText(sets.hub, *out, 1, section.title.c_str(), 64, section.titlePen.x, section.titlePen.y);
        if (!section.font) continue;
        // A hex escape takes in every hex digit that follows, so the string is split where a b or
        // an e comes next: \xdc followed directly by bel would be read as \xdcbe.
        static const char* const sample = "Kax 0123456789 +-: Sec \xc4pfel \xd6l \xdc"
                                          "bel Gr\xf6\xdf"
                                          "e S\xfc\xdf"
                                          "es \xe4\xf6\xfc \xdf \x80";
        drawText(*section.set, *out, section.slot, sample, 64, section.samplePen.x, section.samplePen.y);
    }
    for (const Cell& cell : cells) {
        const Surface& sheet = *cell.set->slot(cell.slot).surface;
        const Rect cellArea{cell.box.left - Pad, cell.box.top - Pad, cell.box.right + Pad,
                            cell.box.bottom + Pad};
        checker(*out, cell.box, sets.pixel(CheckLight), sets.pixel(CheckDark));
        const Rect source{cell.sheet.x, cell.sheet.y, cell.sheet.x + cell.box.width(),
                          cell.sheet.y + cell.box.height()};
        out->blit(cell.box, sheet, source, true);
        outline(*out, cell.box, sets.pixel(FrameEdge));
        cross(*out, cell.hot, cellArea, sets.pixel(HotSpot));
        char label[32];
        // The cross cannot fully show a hot spot outside the cell, so the label adds the box's
        // offset from it: frame 7 with hotX -20 and hotY 5 reads 7 @20,-5. Glyph labels carry only
        // the character code.
        if (cell.glyph || (cell.hot.x >= cellArea.left && cell.hot.x < cellArea.right &&
                           cell.hot.y >= cellArea.top && cell.hot.y < cellArea.bottom))
            std::snprintf(label, sizeof label, "%u", cell.index);
        else
            std::snprintf(label, sizeof label, "%u @%d,%d", cell.index, cell.box.left - cell.hot.x,
                          cell.box.top - cell.hot.y);
        drawText(sets.hub, *out, 3, label, 32, cell.label.x, cell.label.y);
    }
    return out;
}

Result<std::unique_ptr<Surface>> drawPanorama(StorageArchive& archive, uint32_t scroll) {
    Sets sets;
    if (Result<> loaded = sets.load(archive); !loaded) return Failure{loaded.reason()};
    scroll = std::min(scroll, LayerScrollRange);
    auto back = std::make_unique<Surface>(640, 480, sets.format.layout);
    for (uint32_t n = 0; n < LayerCount; ++n) {
        const LayerDesc& desc = layerDescs[n];
        const int32_t offset = int32_t(layerOffset(desc, scroll));
        // Scans the whole table on each call and draws matches in table order, so of two
        // overlapping figures the later entry is on top. Subtracting offset turns world x into
        // screen x: 434 at offset 400 lands on 34.
        auto figures = [&](bool front) {
            for (size_t i = 0; i < panoramaFigureCount; ++i) {
                const PanoramaFigure& f = panoramaFigures[i];
                if (f.layer == n && (f.front != 0) == front)
                    drawFrameAt(*back, sets.game, f.slot, f.frame, f.x - offset, f.y);
            }
        };
        figures(false);
        drawLayerTiles(*back, sets.game, desc, uint32_t(offset));
        figures(true);
    }
    // the game's display over the playfield: time, score, cartridges and a word on the panel
    const Rect screen{0, 0, 640, 480};
    const FontView score = FontView::of(sets.game.slot(8));
    drawText(sets.game, *back, 8, " 1:30", 16, 10, 32, &screen);
    const char* points = "666";
    // Right-aligned: the text ends at x 632, so a width of 60 starts it at 572.
    drawText(sets.game, *back, 8, points, 16, 632 - int32_t(textWidth(score, points, 16)), 32, &screen);
    const int32_t cartridges[] = {596, 562, 528, 494, 460};
    for (int32_t cx : cartridges) {
        FramePlacement placement;
        const ImageSlot* panel = nullptr;
        // panel starts out null and is filled through frameRect, so the blit depends on its
        // success.
        if (frameRect(sets.game, 9, 0, cx, 418, placement, &panel))
            blitFrame(*back, placement, *panel->surface, true);
    }
    const char* word = "Regenwetter";
    const FontView bad = FontView::of(sets.game.slot(7));
    // Centred on x 324, with an odd width rounded up when halved: 101 pixels give 51, so the word
    // starts at 273.
    drawText(sets.game, *back, 7, word, 32, 324 - int32_t((textWidth(bad, word, 32) + 1) / 2), 458, &screen);
    return back;
}

} // namespace kax
