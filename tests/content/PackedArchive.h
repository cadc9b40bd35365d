#pragma once
// The archive the build packed from content/archive (bin/kax.stg), opened once for the content checks,
// and the font metrics the text checks measure with.

#include "storage/StorageArchive.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kax {

inline const StorageArchive& packedArchive() {
    static StorageArchive archive;
    if (!archive.isOpen()) {
        EXPECT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
    }
    return archive;
}

// The bytes of a file of the packed archive; empty when it is missing.
inline std::string_view packedFile(const char* path) {
    ArchiveEntry entry;
    if (!packedArchive().lookup(path, entry) || entry.data == nullptr) return {};
    return {reinterpret_cast<const char*>(entry.data), entry.dataSize};
}

// The advances of a font description: 12-byte header (first and last character, default advance,
// each + 127), then 10 bytes per character (width, height, offsets, advances + 127, sheet point).
struct FontMetrics {
    bool valid = false;
    uint8_t firstChar = 0;
    uint8_t lastChar = 0;
    int defaultAdvance = 0;
    std::string_view glyphs;

    static FontMetrics read(std::string_view fnt) {
        FontMetrics font;
        if (fnt.size() < 12) return font;
        font.firstChar = uint8_t(fnt[8]);
        font.lastChar = uint8_t(fnt[9]);
        font.defaultAdvance = int(uint8_t(fnt[10])) - 127;
        if (font.lastChar < font.firstChar) return font;
        size_t need = 12 + 10 * size_t(font.lastChar - font.firstChar + 1);
        if (fnt.size() < need) return font;
        font.glyphs = fnt.substr(12, need - 12);
        font.valid = true;
        return font;
    }
    bool covers(uint8_t c) const { return c >= firstChar && c <= lastChar; }
    // Width of the glyph's picture; 0 when there is nothing to draw.
    int width(uint8_t c) const { return covers(c) ? uint8_t(glyphs[10 * (c - firstChar)]) : 0; }
    int advance(uint8_t c) const {
        return covers(c) ? int(uint8_t(glyphs[10 * (c - firstChar) + 4])) - 127 : defaultAdvance;
    }
    int textWidth(std::string_view text) const {
        int sum = 0;
        for (char c : text) sum += advance(uint8_t(c));
        return sum;
    }
};

} // namespace kax
