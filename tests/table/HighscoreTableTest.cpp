// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The default table, the insertion rule with its ties, the guard checksum and the stored form.

#include "table/HighscoreTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace kax {
namespace {

std::vector<int32_t> scores(const HighscoreTable& table) {
    std::vector<int32_t> out;
    for (int k = 0; k < HighscoreTableEntries; ++k) out.push_back(table.entry(k).score());
    return out;
}

TEST(HighscoreTable, DefaultTableIsStoredByteForByte) {
    HighscoreTable table;
    EXPECT_EQ(scores(table), (std::vector<int32_t>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
    std::array<uint8_t, HighscoreTableSize> raw = table.rawBytes();
    const uint8_t entry9[16] = {'Q', 'u', 'o', 'b', 'e', 'l', 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 180, raw.begin() + 196),
              std::vector<uint8_t>(entry9, entry9 + 16));
    for (int k = 0; k < HighscoreTableEntries; ++k) {
        EXPECT_EQ(table.entry(k).name(), "Quobel");
        EXPECT_EQ(table.entry(k).checksum(), HighscoreTable::entryChecksum(table.entry(k)));
    }
    EXPECT_EQ(table.bestVerifiedScore(), 500u);
}

TEST(HighscoreTable, ChecksumMultipliesAndAddsEachByte) {
    HighscoreEntry entry;
    EXPECT_EQ(HighscoreTable::entryChecksum(entry), 0u);
    entry.bytes[15] = 7;
    EXPECT_EQ(HighscoreTable::entryChecksum(entry), 7u);
    entry.bytes[14] = 1;
    EXPECT_EQ(HighscoreTable::entryChecksum(entry), HighscoreChecksumMultiplier + 7);
    // Bytes 16 to 19 (the checksum itself) are not covered; the reserved bytes are.
    HighscoreEntry reserved;
    reserved.bytes[10] = 1;
    EXPECT_NE(HighscoreTable::entryChecksum(reserved), 0u);
    reserved.bytes[10] = 0;
    reserved.bytes[19] = 9;
    EXPECT_EQ(HighscoreTable::entryChecksum(reserved), 0u);
}

TEST(HighscoreTable, InsertionPlacesAboveEqualScores) {
    struct Case {
        int32_t score;
        int place;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {49, HighscoreTableNoPlace, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
        {50, 0, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
        {120, 1, {100, 120, 150, 200, 250, 300, 350, 400, 450, 500}},
        {500, 9, {100, 150, 200, 250, 300, 350, 400, 450, 500, 500}},
        {-5, HighscoreTableNoPlace, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
    };
    for (const Case& c : cases) {
        HighscoreTable table;
        EXPECT_EQ(table.insertScore(c.score), c.place) << c.score;
        EXPECT_EQ(scores(table), c.after) << c.score;
        if (c.place != HighscoreTableNoPlace) {
            EXPECT_EQ(table.entry(c.place).name(), "") << c.score;
        }
    }
    // With a tie the old best moves down with its name and checksum intact.
    HighscoreTable table;
    table.entry(9).setName("Erste");
    table.confirmEntry(9);
    HighscoreEntry formerBest = table.entry(9);
    ASSERT_EQ(table.insertScore(500), 9);
    EXPECT_EQ(table.entry(8).bytes, formerBest.bytes);
}

// Another table's row keeps its name and checksum and goes where its score would, also when the
// table holds an equal row already: that one is another game's.
TEST(HighscoreTable, AMergedRowIsPlacedByItsScore) {
    HighscoreEntry row;
    row.setName("Lisa");
    row.setScore(300);
    row.setChecksum(HighscoreTable::entryChecksum(row));
    HighscoreTable table;
    ASSERT_EQ(table.mergeRow(row), 5); // above the 300 already there
    EXPECT_EQ(table.entry(5).bytes, row.bytes);
    EXPECT_EQ(scores(table), (std::vector<int32_t>{100, 150, 200, 250, 300, 300, 350, 400, 450, 500}));
    EXPECT_EQ(table.mergeRow(row), 5);
    EXPECT_EQ(table.entry(4).bytes, row.bytes);
    EXPECT_EQ(scores(table), (std::vector<int32_t>{150, 200, 250, 300, 300, 300, 350, 400, 450, 500}));
    // The same score under another name is another row; a row below every entry finds no place.
    row.setName("Bello");
    EXPECT_EQ(table.mergeRow(row), 5);
    row.setScore(99);
    EXPECT_EQ(table.mergeRow(row), HighscoreTableNoPlace);
    EXPECT_EQ(table.entry(0).score(), 200);
}

TEST(HighscoreTable, PlacedEntryCountsOnlyOnceConfirmed) {
    HighscoreTable table;
    HighscoreEntry oldPlace9 = table.entry(9);
    ASSERT_EQ(table.insertScore(9000), 9);
    // The old checksum bytes stay until the name is confirmed, so the entry does not verify.
    EXPECT_EQ(table.entry(9).checksum(), oldPlace9.checksum());
    EXPECT_EQ(table.entry(9).bytes[10], 0);
    EXPECT_EQ(table.bestVerifiedScore(), 500u);
    table.entry(9).setName("Neu");
    table.confirmEntry(9);
    EXPECT_EQ(table.bestVerifiedScore(), 9000u);
}

TEST(HighscoreTable, BestVerifiedScoreSkipsBrokenEntriesAndComparesUnsigned) {
    HighscoreTable table;
    for (int k = 0; k < HighscoreTableEntries; ++k) table.entry(k).setChecksum(table.entry(k).checksum() + 1);
    EXPECT_EQ(table.bestVerifiedScore(), 0u);

    table.resetToDefaults();
    table.entry(9).setScore(501); // edited outside the program: the checksum no longer matches
    EXPECT_EQ(table.bestVerifiedScore(), 450u);

    table.resetToDefaults();
    table.entry(0).setScore(-1);
    table.confirmEntry(0);
    EXPECT_EQ(table.bestVerifiedScore(), 0xFFFFFFFFu);
}

TEST(HighscoreTable, OnlyAStoredValueOf200BytesReplacesTheTable) {
    HighscoreTable source;
    source.insertScore(333);
    const std::array<uint8_t, HighscoreTableSize> stored = source.rawBytes();
    for (size_t size : {size_t(0), size_t(199), size_t(201)}) {
        std::vector<uint8_t> value(stored.begin(), stored.end());
        value.resize(size, 0x55);
        HighscoreTable table;
        EXPECT_FALSE(table.setRawBytes(value)) << size;
        EXPECT_EQ(table.rawBytes(), HighscoreTable().rawBytes()) << size;
    }
    HighscoreTable table;
    EXPECT_TRUE(table.setRawBytes(stored));
    EXPECT_EQ(table.rawBytes(), stored);
}

TEST(HighscoreEntry, NameFillsAllTenBytesWithoutTerminator) {
    HighscoreEntry entry;
    entry.setName("Zehnzeichen!");
    EXPECT_EQ(entry.name(), "Zehnzeiche");
    entry.setName("kurz");
    EXPECT_EQ(entry.name(), "kurz");
    EXPECT_EQ(entry.bytes[4], 0);
    EXPECT_EQ(entry.bytes[9], 0);
}

} // namespace
} // namespace kax
