// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SceneFixture.h"

namespace kax::test {
namespace {

// The frames' places in the game's sheet, by frame number: the buttons along the bottom, the line
// buttons beside the rules, the boards and backgrounds.
constexpr Point MenuFramePositions[MenuFrameCount] = {
    {178, 416}, {178, 416}, {592, 386}, {592, 386}, {592, 86},  {592, 86},  {324, 416},
    {324, 416}, {550, 416}, {550, 416}, {450, 416}, {450, 416}, {450, 416}, {450, 416},
    {16, 416},  {16, 416},  {200, 8},   {128, 70},  {160, 206}, {36, 66},   {40, 52},
    {0, 0},     {500, 12},  {500, 12},  {36, 66},   {180, 98},  {0, 0},     {0, 0},
};

// Every index is 0, the sole palette entry, so the colour fills the whole picture. Widening width
// to size_t first keeps the product from being computed in 32 bits.
IndexedPicture solidPicture(uint32_t width, uint32_t height, Rgba colour) {
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {colour};
    picture.indices.assign(size_t(width) * height, 0);
    return picture;
}

// Indexed by slot - 1, since the font slots count from 1.
const char* const FontNames[] = {"HiShowFont", "HiEnterFont", "HiInstrFont"};

} // namespace

// The frame is not range-checked: it must be below MenuFrameCount.
Point menuFramePosition(uint32_t frame) {
    return MenuFramePositions[frame];
}

// The casts wrap modulo 256, so late frames still get colours of their own: frame 3 is {40, 210,
// 60}, while frame 25 has red 260, stored as 4, and green -10, stored as 246. Red alone differs
// for all 28 frames.
Rgba menuFrameColour(uint32_t frame) {
    return {uint8_t(10 + frame * 10), uint8_t(240 - frame * 10), uint8_t(frame % 2 ? 60 : 160), 255};
}

// Slot 0 is black and has no font in the archive; the slot must not exceed 3.
Rgba fontColour(uint32_t slot) {
    const Rgba colours[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    return colours[slot];
}

Rgba splashColour(bool closing) {
    return closing ? Rgba{200, 40, 40, 255} : Rgba{40, 40, 200, 255};
}

// Advances are stored with FontBias added, both in the header and in each glyph. The loop makes 95
// glyphs in character order, without gaps.
std::vector<uint8_t> fixtureFontDescription() {
    FontHeader header;
    header.firstChar = 32;
    header.lastChar = 126;
    header.defaultAdvanceX = uint8_t(FontBias + FontAdvance);
    std::vector<Glyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        Glyph glyph;
        // The space has no width to draw but advances like the others.
        glyph.width = c == ' ' ? 0 : 4;
        glyph.height = 6;
        glyph.advanceX = uint8_t(FontBias + FontAdvance);
        glyphs.push_back(glyph);
    }
    return fontDescription(header, glyphs);
}

ArchiveFiles sceneArchiveFiles(const std::string& rules) {
    ArchiveFiles files;
    IndexedPicture menu;
    menu.width = MenuFrameWidth * MenuFrameCount;
    menu.height = MenuFrameHeight;
    std::vector<SpriteFrame> frames;
    for (uint32_t f = 0; f < MenuFrameCount; ++f) {
        menu.palette.push_back(menuFrameColour(f));
        const Point at = MenuFramePositions[f];
        // The left and top edges are stored negated, so each pair of values adds up to the frame's
        // size: frame 16 at {200, 8} gives -200, 216, -8 and 16, thus 16 x 8, and its pixels start
        // at column 256 of the sheet.
        frames.push_back({int16_t(-at.x), int16_t(at.x + MenuFrameWidth), int16_t(-at.y),
                          int16_t(at.y + MenuFrameHeight), uint16_t(f * MenuFrameWidth), 0});
    }
    // The palette was filled in frame order, so a column's frame number is also its colour index:
    // column 40 belongs to frame 2.
    for (int32_t y = 0; y < MenuFrameHeight; ++y)
        for (uint32_t x = 0; x < menu.width; ++x) menu.indices.push_back(uint8_t(x / MenuFrameWidth));
    files.emplace_back("SpriteMenu.png", encodePng(menu));
    files.emplace_back("SpriteMenu.spr", spriteDescription(frames));
    for (uint32_t slot = 1; slot <= 3; ++slot) {
        const std::string name = FontNames[slot - 1];
        files.emplace_back(name + ".png", encodePng(solidPicture(4, 6, fontColour(slot))));
        files.emplace_back(name + ".fnt", fixtureFontDescription());
    }
    if (!rules.empty()) files.emplace_back("GameRules.txt", std::vector<uint8_t>(rules.begin(), rules.end()));
    files.emplace_back("SplashStart.png", encodePng(solidPicture(640, 480, splashColour(false))));
    files.emplace_back("SplashQuit.png", encodePng(solidPicture(640, 480, splashColour(true))));
    // Four 4 x 4 pointers side by side, each of its own colour.
    IndexedPicture ui;
    ui.width = 16;
    ui.height = 4;
    ui.palette = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 16; ++x) ui.indices.push_back(uint8_t(x / 4));
    files.emplace_back("GameUi.png", encodePng(ui));
    std::vector<SpriteFrame> pointers;
    for (uint16_t f = 0; f < 4; ++f) pointers.push_back({0, 4, 0, 4, uint16_t(4 * f), 0});
    files.emplace_back("GameUi.spr", spriteDescription(pointers));
    return files;
}

// Members are built in the order the class declares them, not the order written here: dir comes
// before store, whose file lies in it, and services last, after all it is given. Nothing is loaded
// from the store, so settings keeps its defaults.
SceneServices::SceneServices(const ArchiveFiles& archiveFiles)
    : files(archiveFiles),
      store(dir.path() + "/settings.reg"), services{screen.display, files.archive, SceneSound(sound),
                                                    store,          settings,      table,
                                                    tableStore,     runs,          keyboard,
                                                    mouse,          switcher,      controls} {}

// Alpha plays no part here.
uint32_t SceneServices::pixelOf(Rgba c) const {
    return screen.display.pixelFormat.pixel(c.r, c.g, c.b);
}

// The shift divides by 256, not 255, so even an opaque colour loses a little: 200 at alpha 255
// becomes 51000 >> 8 = 199. A loaded picture's pixel therefore has to be compared with this value,
// not with pixelOf.
uint32_t SceneServices::picturePixelOf(Rgba c) const {
    auto weigh = [&](uint8_t v) { return uint8_t((uint32_t(v) * c.a) >> 8); };
    return screen.display.pixelFormat.pixel(weigh(c.r), weigh(c.g), weigh(c.b));
}

} // namespace kax::test
