// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The archive the build packed from content/archive (bin/kax.stg), opened once for the content checks,
// in English with the translation packed from content/archive-en (bin/kax-en.stg) over it, and its
// font descriptions for the text checks.

#include "graphics/FontDescription.h"
#include "graphics/FontText.h"
#include "resources/Language.h"
#include "storage/StorageArchive.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kax {

inline const StorageArchive& packedArchive(Language language = LanguageGerman) {
    static StorageArchive archives[LanguageCount];
    StorageArchive& archive = archives[language];
    if (!archive.isOpen()) {
        EXPECT_TRUE(archive.open(std::string(KAX_BIN_DIR) + "/kax.stg"));
        if (language != LanguageGerman) {
            EXPECT_TRUE(archive.openTranslation(std::string(KAX_BIN_DIR) + "/kax-" + languageCode(language) +
                                                ".stg"));
        }
    }
    return archive;
}

// The bytes of a file of the packed archive; empty when it is missing.
inline std::string_view packedFile(const char* path, Language language = LanguageGerman) {
    ArchiveEntry entry;
    if (!packedArchive(language).lookup(path, entry) || entry.data == nullptr) return {};
    return {reinterpret_cast<const char*>(entry.data), entry.dataSize};
}

// A font description of the packed archive; empty when it is missing or cut short.
inline FontView packedFont(const char* path, Language language = LanguageGerman) {
    std::string_view bytes = packedFile(path, language);
    auto data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!fontDescriptionComplete(data, uint32_t(bytes.size()))) return {};
    return {data, uint32_t(bytes.size())};
}

// Whether the font draws something for the character (a glyph with a width).
inline bool drawsGlyph(const FontView& font, uint8_t code) {
    Glyph glyph;
    return readGlyph(font.data, font.size, code, glyph) && glyph.width > 0;
}

// Whether the character lies in the font's first..last range.
inline bool describes(const FontView& font, uint8_t code) {
    FontHeader header;
    return readFontHeader(font.data, font.size, header) && code >= header.firstChar &&
           code <= header.lastChar;
}

} // namespace kax
