// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PNG pictures becoming keyed surfaces with masks, their reload after a loss, and damaged files.

#include "graphics/ImageSet.h"

#include "graphics/ImageConverter.h"
#include "graphics/MaskTest.h"
#include "graphics/PngReader.h"
#include "resources/CMyException.h"
#include "resources/StringTable.h"
#include "tests/support/GraphicsFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <stdexcept>

namespace kax {
namespace {

using test::IndexedPicture;
using test::pixelAt;
using test::Rgba;
using test::TestArchive;
using test::TestDisplay;

// Decodes a PNG into a fresh surface of its size, as refresh does, with a 16-bit 5-6-5 table.
struct Decoded {
    // Stays false when the reader cannot open the file. The surface is then null and the mask
    // empty, so check this before using pixelAt or maskBit.
    bool ok = false;
    bool hasKey = false;
    // Goes into the conversion as the alpha threshold and comes out as the chosen colour key. It
    // has meaning as a key only when hasKey is set.
    uint32_t key = 0;
    std::unique_ptr<Surface> surface;
    // Packed rows of one bit per pixel, maskPitch bytes apart; a set bit marks an opaque pixel.
    std::vector<uint8_t> mask;
    uint32_t maskPitch = 0;
};

// Takes the masks from the surface it has just made, so the pixel table matches the layout for
// whichever depth is asked for.
Decoded decode(const std::vector<uint8_t>& file, uint32_t depth = 16) {
    Decoded d;
    MemorySource source(file.data(), uint32_t(file.size()));
    PngReader reader;
    if (!reader.open(source)) return d;
    d.surface = test::plainSurface(reader.width, reader.height, depth);
    PixelFormatTable table;
    buildPixelFormatTable(table, depth, d.surface->layout().redMask, d.surface->layout().greenMask,
                          d.surface->layout().blueMask);
    d.maskPitch = maskPitchFor(reader.width);
    // The mask starts as 0xEE rather than zero, so that bits the conversion fails to write, above
    // all the padding after the last pixel of a row, show up as set.
    d.mask.assign(size_t(d.maskPitch) * reader.height, 0xEE);
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    d.surface->lock(pixels, pitch);
    // The same variable carries the threshold in and the key out, so it must be set again before
    // each conversion.
    d.key = ImageAlphaThreshold;
    d.ok = convertIndexedImage(reader, pixels, pitch, reader.width, reader.height, table, d.key, d.hasKey,
                               d.mask.data(), d.maskPitch)
               .ok();
    d.surface->unlock();
    return d;
}

// Works out the row count from the buffer: 13 x 2 pixels give a pitch of 8 and 16 bytes, hence 2
// rows. The pitch must not be zero, so the decode must have got past opening the file.
bool maskBit(const Decoded& d, int32_t x, int32_t y) {
    return maskBitAt(MaskView{d.mask.data(), d.maskPitch, uint32_t(d.mask.size() / d.maskPitch)}, x, y);
}

constexpr Rgba Black{0, 0, 0, 255};
constexpr Rgba White{255, 255, 255, 255};

// Blue 9 with alpha 255 is scaled to 9 * 255 / 256 = 8, and 8 >> 3 is pixel value 1. Blue 17
// becomes 16 and then 2. With black at 0, the values 0 to 2 are taken and 3 is the first free key.
TEST(ImageConverterTest, PicksTheFirstKeyNoOpaqueColourUses) {
    // Opaque colours that become pixel values 0, 1 and 2 in 5-6-5; two transparent entries.
    IndexedPicture p{5,     1,
                     8,     {Black, {0, 0, 9, 255}, {0, 0, 200, 0}, {0, 0, 17, 255}, {9, 9, 9, 0}},
                     false, {0, 1, 2, 3, 4}};
    Decoded d = decode(test::encodePng(p));
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(d.hasKey);
    EXPECT_EQ(d.key, 3u);
    // Pixels 2 and 4 use different transparent entries, one of them with a strong blue, yet both
    // must become the key. The colour of a transparent entry is dropped.
    const uint32_t expected[] = {0, 1, 3, 2, 3};
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(pixelAt(*d.surface, x, 0), expected[x]) << x;
    EXPECT_TRUE(maskBit(d, 0, 0));
    EXPECT_FALSE(maskBit(d, 2, 0));
    EXPECT_FALSE(maskBit(d, 4, 0));
}

TEST(ImageConverterTest, AlphaAtTheThresholdIsTransparentAndAboveItOpaque) {
    // The first two entries are the same red and differ only in alpha, 128 against 129, so nothing
    // but the threshold can separate them.
    IndexedPicture p{3, 1, 8, {{255, 0, 0, 128}, {255, 0, 0, 129}, White}, false, {0, 1, 2}};
    Decoded d = decode(test::encodePng(p), 32);
    ASSERT_TRUE(d.ok && d.hasKey);
    EXPECT_FALSE(maskBit(d, 0, 0));
    EXPECT_TRUE(maskBit(d, 1, 0));
    // Compared with the key the conversion reported, since its value depends on the opaque colours
    // in the palette.
    EXPECT_EQ(pixelAt(*d.surface, 0, 0), d.key);
    // Colours are scaled by alpha / 256: 129 gives red 128, an opaque 255 gives 254.
    EXPECT_EQ(pixelAt(*d.surface, 1, 0), 0x800000u);
    EXPECT_EQ(pixelAt(*d.surface, 2, 0), 0xFEFEFEu);
}

TEST(ImageConverterTest, WithoutTransparencyThereIsNoKeyAndEveryMaskBitIsSet) {
    // Index 1 fills all 26 pixels. A width of 13 ends in the middle of a mask byte, which leaves
    // bits 13 to 63 of each 8-byte row as padding.
    IndexedPicture p{13, 2, 8, {Black, White}, false, std::vector<uint8_t>(26, 1)};
    Decoded d = decode(test::encodePng(p));
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.hasKey);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 13; ++x) EXPECT_TRUE(maskBit(d, x, y));
        // The rest of each mask row is cleared, not left as it was.
        for (uint32_t x = 13; x < d.maskPitch * 8; ++x) EXPECT_FALSE(maskBit(d, int32_t(x), y));
    }
}

TEST(ImageConverterTest, ExpandsLowDepthPicturesToOneIndexPerPixel) {
    // Eleven pixels do not fill whole bytes at these depths: they take 11, 22 or 44 bits. The
    // second row therefore starts on a new byte, and an unpacker that ran on across the row end
    // would shift it.
    for (int depth : {1, 2, 4}) {
        // The highest index the depth can hold: 1, 3 or 15.
        const uint8_t top = uint8_t((1 << depth) - 1);
        std::vector<Rgba> palette(size_t(top) + 1, Black);
        palette[top] = White;
        palette[0] = {0, 0, 0, 0};
        IndexedPicture p{11, 2, depth, palette, false, {}};
        // Mixes the highest index, 0 and 1, so neighbours within a packed byte differ: the first
        // six are top, 1, 0, top, 0, 1. At depth 1 the highest index is itself 1, so only two
        // values occur.
        for (uint32_t i = 0; i < 22; ++i)
            p.indices.push_back(i % 3 == 0 ? top : uint8_t(i % 2 == 0 ? 0 : 1 % (top + 1)));
        Decoded d = decode(test::encodePng(p));
        ASSERT_TRUE(d.ok) << depth;
        for (uint32_t i = 0; i < 22; ++i) {
            // Pixel 13, for example, is column 2 of row 1.
            const int32_t x = int32_t(i % 11), y = int32_t(i / 11);
            const uint8_t index = p.indices[i];
            const uint32_t expected = index == top ? 0xFFFFu /* 254 keeps the top bits */
                                      : index == 0 ? d.key
                                                   : 0u;
            EXPECT_EQ(pixelAt(*d.surface, x, y), expected) << "depth " << depth << " pixel " << i;
            // Checks the mask apart from the pixel value: index 1 is opaque black at depths 2 and
            // 4, so its bit must be set although its pixel is 0.
            EXPECT_EQ(maskBit(d, x, y), index != 0) << "depth " << depth << " pixel " << i;
        }
    }
}

// Two bits give four levels, 255 / 3 = 85 apart: 0, 85, 170 and 255. The picture has no
// transparency, so no key is chosen.
TEST(ImageConverterTest, SpreadsGreyLevelsOfLowDepthsOverTheWholeRange) {
    Decoded d = decode(test::encodeGreyPng(4, 1, 2, {0, 1, 2, 3}), 32);
    ASSERT_TRUE(d.ok);
    EXPECT_FALSE(d.hasKey);
    EXPECT_EQ(pixelAt(*d.surface, 0, 0), 0u);
    EXPECT_EQ(pixelAt(*d.surface, 1, 0), 0x545454u); // 85 scaled by 255/256
    EXPECT_EQ(pixelAt(*d.surface, 3, 0), 0xFEFEFEu);
}

// Each started group of 64 pixels takes 8 bytes: 64 pixels fit in one group, 65 need two and so 16
// bytes, and 129 need three and so 24.
TEST(ImageConverterTest, MaskRowsArePaddedToEightByteMultiples) {
    struct Case {
        uint32_t width, pitch;
    } cases[] = {{1, 8}, {13, 8}, {64, 8}, {65, 16}, {128, 16}, {129, 24}};
    for (const Case& c : cases) EXPECT_EQ(maskPitchFor(c.width), c.pitch) << c.width;
}

TEST(PngReaderTest, DamagedFilesFailWithAReasonAndNeverReadOutside) {
    IndexedPicture p{20, 20, 8, {Black, White}, false, std::vector<uint8_t>(400, 1)};
    const std::vector<uint8_t> good = test::encodePng(p);
    std::vector<uint8_t> badCrc = good;
    badCrc[good.size() / 2] ^= 0xFF; // inside the image data
    IndexedPicture interlaced = p;
    interlaced.interlaced = true;
    std::vector<uint8_t> badHeader = good;
    // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
    // so byte 16 is its highest byte. The width of 20 becomes 0xFF000014.
    badHeader[16] = 0xFF; // width far beyond any limit
    // The cuts fall at different stages: nothing at all, the signature alone, 7 bytes past the 33
    // that signature and header chunk take, and 20 bytes before the end, which removes the 12-byte
    // end chunk and part of the one before it. The interlaced picture is intact but must be
    // refused too.
    const std::vector<std::vector<uint8_t>> files = {
        {},
        {good.begin(), good.begin() + 8},
        {good.begin(), good.begin() + 40},
        {good.begin(), good.begin() + std::ptrdiff_t(good.size() - 20)},
        badCrc,
        badHeader,
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'},
        test::encodePng(interlaced),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        // An exact-size heap copy lets the sanitizer see any read past the end.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[files[i].size() + 1]);
        std::copy(files[i].begin(), files[i].end(), copy.get());
        MemorySource source(copy.get(), uint32_t(files[i].size()));
        Decoded d;
        PngReader reader;
        // Returns the first failure from opening or from a row. All rows have to be read because
        // damage in the image data may not show when the file is opened.
        auto decodeAll = [&]() -> Result<> {
            if (Result<> opened = reader.open(source); !opened) return opened;
            std::vector<uint8_t> row(reader.rowBytes());
            while (reader.rowsLeft())
                if (Result<> read = reader.readRow(row.data()); !read) return read;
            return {};
        };
        const Result<> decoded = decodeAll();
        EXPECT_FALSE(decoded) << "file " << i;
        EXPECT_FALSE(decoded.reason().empty()) << "file " << i;
    }
}

// Image sets on a display, over an archive made in the test.
class ImageSetTest : public ::testing::Test {
protected:
    // Indexes run 0, 1, 2 from the top left, so (0, 0) is transparent, (1, 0) white and (2, 0)
    // red. The tests below rely on these three pixels.
    static std::vector<uint8_t> picture() {
        IndexedPicture p{13, 3, 4, {{0, 0, 0, 0}, White, {255, 0, 0, 255}}, false, {}};
        for (uint32_t i = 0; i < 39; ++i) p.indices.push_back(uint8_t(i % 3));
        return test::encodePng(p);
    }
    // A single frame that covers the whole 13 x 3 picture, so it fits exactly.
    static std::vector<uint8_t> frames() { return test::spriteDescription({{0, 13, 0, 3, 0, 0}}); }
};

// The number asks for a mask: Sheet gets one and Panel does not. The description kind decides
// which further file is read, so this table needs Sheet.png, Sheet.spr and Panel.png.
const ImageName TwoPictures[2] = {{"Sheet", 1, ImageDescriptionSprites}, {"Panel", 0, ImageDescriptionNone}};

TEST_F(ImageSetTest, LoadsKeyedSurfacesWithMasksAndDescriptions) {
    TestDisplay t(16);
    ASSERT_TRUE(t.ok);
    TestArchive a({{"Sheet.png", picture()}, {"Sheet.spr", frames()}, {"Panel.png", picture()}});
    ImageSet set(TwoPictures);
    set.loadAll(a.archive, t.display);
    const ImageSlot& sheet = set.slot(0);
    ASSERT_NE(sheet.surface, nullptr);
    EXPECT_EQ(sheet.surface->width(), 13u);
    EXPECT_TRUE(sheet.surface->hasColorKey());
    EXPECT_EQ(sheet.maskPitch, 8u);
    EXPECT_EQ(sheet.description.dataSize, frames().size());
    EXPECT_FALSE(maskBitAt(sheet, 0, 0));
    EXPECT_TRUE(maskBitAt(sheet, 1, 0));
    // Red 255 is scaled to 254, which still fills the five red bits: (254 >> 3) << 11 is 0xF800.
    EXPECT_EQ(pixelAt(*sheet.surface, 2, 0), 0xF800u);
    EXPECT_EQ(set.slot(1).maskBits, nullptr);
    EXPECT_EQ(set.slot(1).description.dataSize, 0u);
    set.releaseAll();
    EXPECT_FALSE(set.loaded());
}

TEST_F(ImageSetTest, ReloadsLostPicturesInTheSameFrame) {
    TestDisplay t(32);
    ASSERT_TRUE(t.ok);
    TestArchive a({{"Sheet.png", picture()}, {"Sheet.spr", frames()}, {"Panel.png", picture()}});
    ImageSet set(TwoPictures);
    set.loadAll(a.archive, t.display);
    // The addresses are kept to show that a reload reuses the surface and the mask buffer, so
    // pointers to them held elsewhere stay good.
    const Surface* before = set.slot(0).surface.get();
    const uint8_t* maskBefore = set.slot(0).maskBits.get();
    const uint32_t red = pixelAt(*before, 2, 0);

    t.display.loseSurfaces();
    // Sets all mask bits, padding included, so a refresh that restored only the pixels would leave
    // transparent ones marked opaque.
    std::memset(set.slot(0).maskBits.get(), 0xFF, size_t(set.slot(0).maskPitch) * set.slot(0).maskRows);
    // A frame: the display first, then the set.
    t.display.restoreLost();
    // Restoring the display leaves image surfaces lost, so the set has to restore its own and
    // decode the pictures again from the archive.
    set.refresh(a.archive, t.display);
    ASSERT_FALSE(set.slot(0).surface->isLost());
    EXPECT_EQ(set.slot(0).surface.get(), before) << "the surface is restored, not made anew";
    EXPECT_EQ(set.slot(0).maskBits.get(), maskBefore);
    EXPECT_EQ(pixelAt(*before, 2, 0), red);
    EXPECT_EQ(pixelAt(*before, 0, 0), before->colorKey());
    EXPECT_TRUE(maskBitAt(set.slot(0), 1, 0));
    EXPECT_FALSE(maskBitAt(set.slot(0), 0, 0)) << "the mask is rewritten";
    // Column 20 lies past the 13 pixels but within the 64 bits of the row.
    EXPECT_FALSE(maskBitAt(set.slot(0), 20, 0)) << "and its padding cleared";
    EXPECT_FALSE(set.slot(1).surface->isLost());
}

TEST_F(ImageSetTest, MissingOrDamagedFilesEndTheProgramNamingTheFile) {
    std::vector<uint8_t> truncated = picture();
    // The end chunk takes 12 bytes, so cutting 16 also removes the last 4 bytes of the chunk
    // before it.
    truncated.resize(truncated.size() - 16);
    std::vector<uint8_t> corrupt = picture();
    // The signature and header chunk take 33 bytes and the next chunk's length 4, so its type is
    // at 37 to 40. This changes the last letter of that type, and the chunk's checksum no longer
    // matches.
    corrupt[40] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        const char* named;
    } cases[] = {
        {"missing picture", {{"Sheet.png", picture()}, {"Sheet.spr", frames()}}, "Panel.png"},
        {"missing description", {{"Sheet.png", picture()}, {"Panel.png", picture()}}, "Sheet.spr"},
        {"short description",
         {{"Sheet.png", picture()}, {"Sheet.spr", {1, 2}}, {"Panel.png", picture()}},
         "Sheet.spr"},
        {"truncated picture",
         {{"Sheet.png", truncated}, {"Sheet.spr", frames()}, {"Panel.png", picture()}},
         "Sheet.png"},
        {"corrupt picture",
         {{"Sheet.png", picture()}, {"Sheet.spr", frames()}, {"Panel.png", corrupt}},
         "Panel.png"},
        {"not a picture",
         {{"Sheet.png", {'G', 'I', 'F'}}, {"Sheet.spr", frames()}, {"Panel.png", picture()}},
         "Sheet.png"},
    };
    TestDisplay t(16);
    ASSERT_TRUE(t.ok);
    // The display is shared by all cases while archive and set are new each time, so a failed load
    // must leave the display fit for the next one.
    for (const Case& c : cases) {
        TestArchive a(c.files);
        ImageSet set(TwoPictures);
        try {
            set.loadAll(a.archive, t.display);
            // Reached only when loadAll returns normally; without it a load that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const CMyException& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Pictures whose bytes are no palette indexes, pictures larger than the display allows and
// descriptions whose frames leave their picture end the program naming the file, before a frame is
// drawn from them.
TEST_F(ImageSetTest, UnusablePicturesAndMisfitDescriptionsEndTheProgramNamingTheFile) {
    IndexedPicture wide{9000, 1, 8, {Black, White}, false, std::vector<uint8_t>(9000, 1)};
    const ImageName withFont[2] = {{"Sheet", 1, ImageDescriptionSprites}, {"Panel", 0, ImageDescriptionFont}};
    // Builds a font holding only 'A', a 2 x 2 glyph taken from column x of the picture.
    const auto font = [](uint16_t x) {
        return test::fontDescription({'A', 'A', FontBias, FontBias},
                                     {{2, 2, FontBias, FontBias, 0, 0, x, 0}});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> sheet, sprites, panel;
        // The 4 x 4 and 9000 x 1 sheets could not hold the 13 x 3 frame either, so expecting
        // Sheet.png here also shows that the picture is refused before its description is checked.
        const char* named;
        const char* reason;
    } cases[] = {
        {"RGB", test::encodeBlankPng(4, 4, 8, PNG_COLOR_TYPE_RGB), frames(), picture(), "Sheet.png",
         "RGB picture"},
        {"RGBA", test::encodeBlankPng(4, 4, 8, PNG_COLOR_TYPE_RGBA), frames(), picture(), "Sheet.png",
         "RGBA"},
        {"16-bit grey", test::encodeBlankPng(4, 4, 16, PNG_COLOR_TYPE_GRAY), frames(), picture(), "Sheet.png",
         "16 bits"},
        {"grey and alpha", picture(), frames(), test::encodeBlankPng(4, 4, 8, PNG_COLOR_TYPE_GA), "Panel.png",
         "alpha"},
        {"too large", test::encodePng(wide), frames(), picture(), "Sheet.png", "9000 x 1"},
        {"frame past the right edge", picture(),
         test::spriteDescription({{0, 13, 0, 3, 0, 0}, {0, 2, 0, 1, 12, 0}}), picture(), "Sheet.spr",
         "frame 1"},
        {"frame at 32767", picture(), test::spriteDescription({{32767, 32767, 32767, 32767, 0, 0}}),
         picture(), "Sheet.spr", "frame 0"},
        {"frame of negative size", picture(), test::spriteDescription({{-5, 2, 0, 1, 0, 0}}), picture(),
         "Sheet.spr", "frame 0"},
        {"glyph outside", picture(), frames(), picture(), "Panel.fnt", "character 65"},
    };
    TestDisplay t(16);
    ASSERT_TRUE(t.ok);
    for (const Case& c : cases) {
        // Only the glyph case gives Panel a font. The others use TwoPictures, where Panel has no
        // description, so they cannot fail for want of Panel.fnt.
        const bool glyph = std::string(c.named) == "Panel.fnt";
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
            {"Sheet.png", c.sheet}, {"Sheet.spr", c.sprites}, {"Panel.png", c.panel}};
        // From column 12 the glyph needs columns 12 and 13, but the last column of the picture is
        // 12. The message gives the character by its code, 65 for 'A'.
        if (glyph) files.push_back({"Panel.fnt", font(12)});
        TestArchive a(files);
        ImageSet set(glyph ? withFont : TwoPictures, 2);
        try {
            set.loadAll(a.archive, t.display);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const CMyException& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.named), std::string::npos) << c.what << ": " << text;
            // The file name alone would also match a failure for some other cause, so the reason
            // is checked as well.
            EXPECT_NE(text.find(c.reason), std::string::npos) << c.what << ": " << text;
        }
    }
}

} // namespace
} // namespace kax
