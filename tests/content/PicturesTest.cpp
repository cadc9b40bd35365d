// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the packed archive's pictures and fonts: that the game finds every picture and
// description it names, that each decodes with the game's reader as a palette picture, and that the
// descriptions hold every frame and glyph the game draws, placed where the game draws them; in German
// (kax.stg) and in English (kax-en.stg over it).

#include "game/GameContent.h"
#include "graphics/FontDescription.h"
#include "graphics/ImageName.h"
#include "graphics/LayerDesc.h"
#include "graphics/PngReader.h"
#include "graphics/SpriteSheet.h"
#include "hub/HubContent.h"
#include "resources/Language.h"
#include "storage/ArchiveWriter.h"
#include "storage/StorageArchive.h"
#include "tests/support/TempDir.h"
#include "tools/stgview/ContentViews.h"
#include "tools/stgview/HeadlessImages.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kax {
namespace {

// Runs its picture and font checks once per language, on the archive as the game would see it:
// SetUp opens the German archive and, for another language, lays that translation over it. The
// helpers fetch a file by name, unpack a sheet's frame records or decode a picture's size. The
// tests hold these against each other and against the game's own tables and screen positions. Two
// of them go further and draw whole views from the archive. The ContactSheet test stands outside
// the fixture and packs its own altered archives to see them refused.
class PicturesTest : public ::testing::TestWithParam<Language> {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take an open archive
    // for granted.
    void SetUp() override {
        ASSERT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
        if (GetParam() != LanguageGerman) {
            ASSERT_TRUE(archive.openTranslation(std::string(KAX_BIN_DIR) + "/kax-" +
                                                languageCode(GetParam()) + ".stg"));
        }
    }

    // The result of lookup is dropped, so a missing file shows only in what the caller checks
    // next, such as the data size or whether the picture opens.
    ArchiveEntry file(const std::string& path) {
        ArchiveEntry entry(&archive);
        archive.lookup(path, entry);
        return entry;
    }
    // The number of frames follows from the file's size, not from what the game needs. Callers
    // must compare the vector's size with their highest index before they use it.
    std::vector<SpriteFrame> frames(const std::string& sheet) {
        ArchiveEntry spr = file(sheet + ".spr");
        std::vector<SpriteFrame> out(spriteFrameCount(spr.dataSize));
        for (uint32_t i = 0; i < out.size(); ++i) readSpriteFrame(spr.data, spr.dataSize, i, out[i]);
        return out;
    }
    // The picture's size, decoded with the game's reader.
    bool size(const std::string& name, uint32_t& width, uint32_t& height) {
        ArchiveEntry png = file(name + ".png");
        PngReader reader;
        // On failure width and height stay as the caller set them, so callers assert the result
        // before using either.
        if (!reader.open(png)) return false;
        width = reader.width;
        height = reader.height;
        return true;
    }

    StorageArchive archive;
};

// Keeps a table's length beside its pointer, so that one loop can walk tables of different
// lengths.
struct Named {
    const ImageName* table;
    uint32_t count;
};
const Named ImageTables[] = {{applicationImages, imageCount(applicationImages)},
                             {gameImages, imageCount(gameImages)},
                             {highscoreImages, imageCount(highscoreImages)}};

TEST_P(PicturesTest, ArchiveHoldsEveryPictureAndDescriptionTheGameNames) {
    for (const Named& t : ImageTables)
        for (uint32_t i = 0; i < t.count; ++i) {
            const ImageName& n = t.table[i];
            EXPECT_GT(file(std::string(n.name) + ".png").dataSize, 0u) << n.name;
            // The extension falls back to .fnt for a kind other than sprites, but it is used only
            // for kinds up to ImageDescriptionFont. Entries of a higher kind need just their
            // picture.
            const char* extension = n.descriptionKind == ImageDescriptionSprites ? ".spr" : ".fnt";
            // The description must be longer than this many bytes, so one holding a bare header
            // fails: a sprite description of 8 bytes is refused here, one of 9 is not.
            const uint32_t header = n.descriptionKind == ImageDescriptionSprites ? 8 : 12;
            if (n.descriptionKind <= ImageDescriptionFont) {
                EXPECT_GT(file(std::string(n.name) + extension).dataSize, header) << n.name;
            }
        }
}

TEST_P(PicturesTest, EveryPictureIsAPaletteImageWithTransparencyWhereFiguresOrShotsPassThrough) {
    // Only the sky and the two full-screen pictures are opaque; everything else has a colour key.
    const struct {
        const char* name;
        bool keyed;
        uint32_t width, height; // 0: any
    } pictures[] = {
        {"GameUi", true, 0, 0},           {"SpriteLayer1", false, 0, 0},   {"SpriteLayer2", true, 0, 0},
        {"SpriteLayer3", true, 0, 0},     {"SpriteLayer4", true, 0, 0},    {"SpriteObjs", true, 0, 0},
        {"GameLetters", true, 0, 0},      {"GameWordGood", true, 0, 0},    {"GameWordBad", true, 0, 0},
        {"GameScore", true, 0, 0},        {"GamePanel", true, 0, 0},       {"SpriteMenu", true, 0, 0},
        {"HiShowFont", true, 0, 0},       {"HiEnterFont", true, 0, 0},     {"HiInstrFont", true, 0, 0},
        {"SplashStart", false, 640, 480}, {"SplashQuit", false, 640, 480},
    };
    HeadlessFormat format;
    for (const auto& p : pictures) {
        const std::string path = std::string(p.name) + ".png";
        ArchiveEntry png = file(path);
        // The picture is decoded twice: here to see the colour type and size as stored in the PNG,
        // and below as a surface, because the colour key exists only there.
        PngReader reader;
        const Result<> opened = reader.open(png);
        ASSERT_TRUE(opened) << path << ": " << opened.reason();
        // Colour type 3 is PNG's indexed colour, where pixels are indexes into a palette.
        EXPECT_EQ(reader.colourType, 3) << path << " is not a palette picture";
        if (p.width != 0) {
            EXPECT_EQ(reader.width, p.width) << path;
            EXPECT_EQ(reader.height, p.height) << path;
        }
        ImageSlot mask;
        const Result<std::unique_ptr<Surface>> surface = loadHeadlessPicture(archive, path, format, &mask);
        ASSERT_TRUE(surface) << surface.reason();
        // The check works both ways: an opaque picture that gained a colour key fails just like a
        // keyed one that lost it.
        EXPECT_EQ((*surface)->hasColorKey(), p.keyed) << path;
    }
}

TEST_P(PicturesTest, SheetsHoldEveryFrameTheGameDrawsInsideTheirPictures) {
    // Layers 2 and 3 of layerDescs share SpriteLayer3, which is why SpriteLayer4 takes its count
    // from entry 4 and not 3.
    const struct {
        const char* sheet;
        uint32_t frames;
    } sheets[] = {
        {"GameUi", 7},
        {"SpriteObjs", 41},
        {"GameLetters", 36},
        {"GamePanel", 1},
        {"SpriteMenu", 22},
        {"SpriteLayer1", layerDescs[0].tileCount},
        {"SpriteLayer2", layerDescs[1].tileCount},
        {"SpriteLayer3", layerDescs[2].tileCount},
        {"SpriteLayer4", layerDescs[4].tileCount},
    };
    for (const auto& s : sheets) {
        const std::vector<SpriteFrame> all = frames(s.sheet);
        // More frames than needed are allowed, and the surplus is not looked at. The assertion
        // also keeps the index below within the vector.
        ASSERT_GE(all.size(), s.frames) << s.sheet;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(size(s.sheet, width, height)) << s.sheet;
        for (uint32_t i = 0; i < s.frames; ++i) {
            const SpriteFrame& f = all[i];
            EXPECT_GT(f.width(), 0) << s.sheet << " frame " << i;
            EXPECT_GT(f.height(), 0) << s.sheet << " frame " << i;
            // The edge is exclusive, so a frame may end exactly at the picture's border: at x 600
            // in a picture 640 wide, a width of 40 passes and 41 fails.
            EXPECT_LE(f.sheetX + f.width(), int32_t(width)) << s.sheet << " frame " << i;
            EXPECT_LE(f.sheetY + f.height(), int32_t(height)) << s.sheet << " frame " << i;
        }
    }
}

TEST_P(PicturesTest, LayerTilesLieInTheirWorldAndTheSkyLeavesNoGap) {
    // Indexed by layer number, so the order must match layerDescs; two neighbouring layers draw
    // from the same sheet.
    const char* const sheets[] = {"SpriteLayer1", "SpriteLayer2", "SpriteLayer3", "SpriteLayer3",
                                  "SpriteLayer4"};
    for (uint32_t n = 0; n < LayerCount; ++n) {
        const LayerDesc& desc = layerDescs[n];
        const std::vector<SpriteFrame> all = frames(sheets[n]);
        // the unkeyed layer is the background: its tiles must cover the whole world
        std::vector<uint8_t> covered(size_t(desc.width) * 480, 0);
        for (uint32_t i = 0; i < desc.tileCount; ++i) {
            ASSERT_LT(desc.tiles[i], all.size()) << sheets[n];
            const SpriteFrame& f = all[desc.tiles[i]];
            // A frame stores its extents as distances from the hot spot, with left and up counted
            // away from it. Drawn at the world's origin, a tile with left -100 and right 164
            // therefore covers x 100 to 163.
            const int32_t left = -f.left, top = -f.up, right = f.right, bottom = f.down;
            EXPECT_GE(left, 0) << sheets[n] << " tile " << i;
            EXPECT_GE(top, 0) << sheets[n] << " tile " << i;
            EXPECT_LE(right, int32_t(desc.width)) << sheets[n] << " tile " << i;
            EXPECT_LE(bottom, 480) << sheets[n] << " tile " << i;
            // The expectations above do not stop the test, so a tile that sticks out still gets
            // here. Clamping keeps its writes inside the coverage map.
            for (int32_t y = std::max(top, 0); y < std::min(bottom, 480); ++y)
                for (int32_t x = std::max(left, 0); x < std::min(right, int32_t(desc.width)); ++x)
                    covered[size_t(y) * desc.width + x] = 1;
        }
        // Keyed layers may have gaps, since what lies behind shows through them. A layer without
        // tiles is left out because its whole map would count as uncovered.
        if (!desc.keyed && desc.tileCount > 0) {
            EXPECT_EQ(std::count(covered.begin(), covered.end(), 0), 0)
                << sheets[n] << " leaves pixels uncovered";
        }
    }
}

TEST_P(PicturesTest, FramesArePlacedWhereTheGameDrawsThem) {
    const std::vector<SpriteFrame> objects = frames("SpriteObjs");
    const std::vector<SpriteFrame> letters = frames("GameLetters");
    const std::vector<SpriteFrame> menu = frames("SpriteMenu");
    const std::vector<SpriteFrame> panel = frames("GamePanel");
    ASSERT_GE(objects.size(), 41u);
    // Walkers and penalty characters stand on their paths: the hot spot is at their feet.
    for (uint32_t i = 0; i < 41; ++i) {
        // Positive extents on both sides put the hot spot strictly between the frame's left and
        // right edges.
        EXPECT_GT(objects[i].left, 0) << "object frame " << i;
        EXPECT_GT(objects[i].right, 0) << "object frame " << i;
        EXPECT_GT(objects[i].up, 20) << "object frame " << i;
        EXPECT_LE(objects[i].down, 8) << "object frame " << i;
    }
    // A letter starts 260 pixels above where it lands (at y 0): it must start out of sight.
    ASSERT_GE(letters.size(), 36u);
    for (uint32_t i = 0; i < 36; ++i) {
        // With the letter at y -260 its lower edge lies at down - 260: a down of 80 gives -180,
        // well above the screen, while 261 would let one row show.
        EXPECT_LE(letters[i].down - 260, 0) << "letter frame " << i;
        EXPECT_GT(letters[i].down, 60) << "letter frame " << i << " would hide under the awning";
    }
    // The hub's frames and the cartridges are blitted without clipping: they must lie on the screen.
    auto onScreen = [](const SpriteFrame& f, int32_t x, int32_t y) {
        // Right and lower edges are exclusive, so reaching exactly 640 or 480 is still on the
        // screen.
        return x - f.left >= 0 && y - f.up >= 0 && x + f.right <= 640 && y + f.down <= 480;
    };
    ASSERT_GE(menu.size(), 22u);
    for (uint32_t i = 0; i < 22; ++i) EXPECT_TRUE(onScreen(menu[i], 0, 0)) << "menu frame " << i;
    // Being on the screen and 640 by 480 in size together mean that this frame fills the screen
    // exactly, with no offset.
    EXPECT_TRUE(onScreen(menu[21], 0, 0) && menu[21].width() == 640 && menu[21].height() == 480);
    ASSERT_GE(panel.size(), 1u);
    // The five places lie 34 pixels apart on one row, counted from the right.
    for (int32_t x : {596, 562, 528, 494, 460}) EXPECT_TRUE(onScreen(panel[0], x, 418)) << x;
    // Each button's looks share one screen rectangle, so hovering never moves its hit area.
    const int looks[][4] = {{1, 0, -1, -1}, {3, 2, -1, -1},   {5, 4, -1, -1},  {7, 6, -1, -1},
                            {9, 8, -1, -1}, {13, 12, 11, 10}, {15, 14, -1, -1}};
    for (const auto& button : looks)
        for (int k = 1; k < 4 && button[k] >= 0; ++k) {
            const SpriteFrame &a = menu[button[0]], &b = menu[button[k]];
            EXPECT_TRUE(a.left == b.left && a.up == b.up && a.right == b.right && a.down == b.down)
                << "menu frames " << button[0] << " and " << button[k];
        }
}

TEST_P(PicturesTest, FontsCoverCodePage1252AndFitTheirLines) {
    // ascent: the most a glyph may reach above the baseline; line: its whole height at most
    const struct {
        const char* font;
        int32_t ascent, line;
    } fonts[] = {
        {"GameScore", 32, 40},  {"GameWordGood", 40, 40}, {"GameWordBad", 40, 40},
        {"HiShowFont", 20, 25}, {"HiEnterFont", 22, 25},  {"HiInstrFont", 13, 15},
    };
    for (const auto& f : fonts) {
        ArchiveEntry fnt = file(std::string(f.font) + ".fnt");
        // Checked before anything is read, so that the header and glyph reads below work on a
        // complete description.
        ASSERT_TRUE(fontDescriptionComplete(fnt.data, fnt.dataSize)) << f.font;
        FontHeader header;
        ASSERT_TRUE(readFontHeader(fnt.data, fnt.dataSize, header));
        EXPECT_EQ(header.firstChar, 32) << f.font;
        EXPECT_EQ(header.lastChar, 255) << f.font;
        // Advances and offsets are stored with FontBias added, so it must come off before a value
        // is compared with zero or used as a distance.
        EXPECT_GT(int32_t(header.defaultAdvanceX) - FontBias, 0) << f.font;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(size(f.font, width, height));
        int32_t top = 0, bottom = 0;
        // The counter is wider than a byte on purpose: a uint8_t would wrap from 255 to 0 and the
        // loop would never end.
        for (uint32_t code = 32; code <= 255; ++code) {
            Glyph g;
            ASSERT_TRUE(readGlyph(fnt.data, fnt.dataSize, uint8_t(code), g));
            // every printable character of the code page (not space, delete, no-break space, soft hyphen or
            // the five unassigned codes) is drawable: names, words and the rules text may use any of them
            const bool blank = code == 32 || code == 0x7F || code == 0xA0 || code == 0xAD || code == 0x81 ||
                               code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
            if (blank) {
                // measuring and drawing agree only when blank glyphs advance like the default
                EXPECT_EQ(g.width, 0) << f.font << " " << code;
                EXPECT_EQ(g.advanceX, header.defaultAdvanceX) << f.font << " " << code;
                continue;
            }
            ASSERT_GT(g.width, 0) << f.font << " has no glyph for " << code;
            EXPECT_GT(int32_t(g.advanceX) - FontBias, 0) << f.font << " " << code;
            EXPECT_LE(g.glyphSheetX + g.width, width) << f.font << " " << code;
            EXPECT_LE(g.glyphSheetY + g.height, height) << f.font << " " << code;
            const int32_t glyphBottom = int32_t(g.offsetY) - FontBias;
            // offsetY without its bias is the glyph's lower edge below the baseline, and the rest
            // of its height rises above it: a glyph 20 high with its lower edge at 4 reaches 16
            // up.
            top = std::max(top, g.height - glyphBottom);
            if (code < 0x80)
                bottom = std::max(bottom, glyphBottom); // accents above capitals may reach higher
        }
        EXPECT_LE(top, f.ascent) << f.font;
        // The limit is six pixels more than the line value, for instance 46 for GameScore.
        EXPECT_LE(top + bottom, f.line + 6) << f.font;
    }
}

TEST_P(PicturesTest, RulesTextHasAGlyphForEveryCharacter) {
    ArchiveEntry rules = file("GameRules.txt");
    ArchiveEntry fnt = file("HiInstrFont.fnt");
    for (uint32_t i = 0; i < rules.dataSize; ++i) {
        const uint8_t c = rules.data[i];
        // Line ends, tabs and spaces are skipped because they need no glyph; the font test above
        // even demands width 0 for the space.
        if (c == '\r' || c == '\n' || c == '\t' || c == ' ') continue;
        Glyph g;
        ASSERT_TRUE(readGlyph(fnt.data, fnt.dataSize, c, g)) << "byte " << i;
        EXPECT_GT(g.width, 0) << "character " << int(c) << " at byte " << i;
    }
}

TEST_P(PicturesTest, PanoramaIsDrawnWithoutGapsAtEveryScroll) {
    // The composed layers cover the whole screen: a pixel left at the cleared value is a hole.
    for (uint32_t scroll : {0u, 700u, 1600u, 2560u}) {
        const Result<std::unique_ptr<Surface>> drawn = drawPanorama(archive, scroll);
        ASSERT_TRUE(drawn) << drawn.reason();
        const Surface* view = drawn->get();
        uint32_t holes = 0;
        for (uint32_t y = 0; y < 480; ++y) {
            // Rows are found through the surface's pitch, which need not equal the visible width.
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(view->pixels() + size_t(y) * view->pitch());
            // The mask ignores the top byte, so only the colour counts. A pixel drawn in pure
            // black would be counted as a hole too.
            for (uint32_t x = 0; x < 640; ++x) holes += (row[x] & 0xFFFFFF) == 0;
        }
        EXPECT_EQ(holes, 0u) << "scroll " << scroll;
    }
    // The unaltered archive must give a contact sheet, the counterpart to the refusals tested
    // below.
    const Result<std::unique_ptr<Surface>> sheet = drawContactSheet(archive);
    EXPECT_TRUE(sheet) << sheet.reason();
}

// The contact sheet of the archive with one description replaced: frames far outside their picture
// or a megabyte of frames are refused naming the file, instead of asking for gigabytes.
TEST(ContactSheet, RefusesDescriptionsItCannotDraw) {
    StorageArchive archive;
    ASSERT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
    // The callback is a lambda without captures, so source and target reach it through the context
    // pointer.
    struct Copy {
        const StorageArchive* from;
        ArchiveWriter* to;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> description;
        const char* reason;
    } cases[] = {
        {"frames at 32767", std::vector<uint8_t>(SpriteSheetHeaderSize + 10 * SpriteFrameRecordSize, 0x7F),
         "outside its picture"},
        {"a megabyte of frames", std::vector<uint8_t>(1 << 20, 0), "too many frames"},
    };
    for (const auto& c : cases) {
        ArchiveWriter writer;
        Copy copy{&archive, &writer};
        archive.forEachFile(
            [](void* context, const std::string& path, uint32_t) {
                auto* to = static_cast<Copy*>(context);
                // The original is left out so that the replacement added after the loop is the
                // only entry of that name.
                if (path == "GameLetters.spr") return;
                ArchiveEntry entry(const_cast<StorageArchive*>(to->from));
                to->from->lookup(path, entry);
                to->to->add(path, std::vector<uint8_t>(entry.data, entry.data + entry.dataSize));
            },
            &copy);
        writer.add("GameLetters.spr", c.description);
        // Declared before the archive that is opened from it, so the archive is destroyed first
        // and the directory after it.
        TempDir dir;
        const std::string path = dir.path() + "/damaged.stg";
        const std::vector<uint8_t> bytes = writer.build();
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the archive is opened. Binary mode keeps them from being altered as
        // line ends.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        StorageArchive damaged;
        ASSERT_TRUE(damaged.open(path));
        const Result<std::unique_ptr<Surface>> sheet = drawContactSheet(damaged);
        EXPECT_FALSE(sheet) << c.what;
        // The message must name the file and the cause, so a refusal for some unrelated reason
        // does not pass.
        EXPECT_NE(sheet.reason().find("GameLetters.spr"), std::string::npos)
            << c.what << ": " << sheet.reason();
        EXPECT_NE(sheet.reason().find(c.reason), std::string::npos) << c.what << ": " << sheet.reason();
    }
}

// The language code becomes the suffix of the test's name, which shows at once in which language a
// check failed.
INSTANTIATE_TEST_SUITE_P(InEachLanguage, PicturesTest, ::testing::Values(LanguageGerman, LanguageEnglish),
                         [](const auto& info) { return std::string(languageCode(info.param)); });

} // namespace
} // namespace kax
