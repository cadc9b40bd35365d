// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled and computed Layer III tables against the data files they were made from.

#include "sound/mp3/Mp3Tables.h"

#include "sound/mp3/Mp3DecoderTables.h"
#include "sound/mp3/Mp3Stream.h"
#include "tests/mp3/Mp3TestMedia.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kax {
namespace {

using Record = std::vector<std::string>;

// Checks the Layer III tables, both the compiled constants and those that initDecoderTables fills
// in, against text files in the test data's tables folder. The reader cuts each line at a #,
// splits the rest at white space and drops lines left empty, so the tests work on records of
// string fields. A file that cannot be opened fails an expectation here but still yields an empty
// list. The fixed totals after the reading loops keep a short file from passing just because its
// remaining rows match.
std::vector<Record> readRecords(const char* name) {
    std::ifstream file(mp3DataPath(std::string("tables/") + name));
    EXPECT_TRUE(file) << name;
    std::vector<Record> records;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        Record record;
        for (std::string field; fields >> field;) record.push_back(field);
        if (!record.empty()) records.push_back(record);
    }
    return records;
}

// A field that does not begin with a number makes stoi throw, which googletest reports as a
// failure of the running test.
int number(const std::string& text) {
    return std::stoi(text);
}

class Mp3TablesTest : public ::testing::Test {
protected:
    // The lookups, window, alias factors and powers are read from the shared decoderTables, so
    // these must be filled before a test body runs.
    void SetUp() override { initDecoderTables(); }
};

// Decodes the code word at the top of bits through the lookup of table n: (x, y, length), and
// returns the whole entry.
int32_t lookUp(int n, uint64_t bits, int& x, int& y, int& length) {
    const Mp3HuffmanLookup& lookup = decoderTables.huffman[n];
    int32_t entry = decoderTables.huffmanPool[lookup.root + (bits >> (64 - lookup.rootBits))];
    // A negative entry is a link to a second-level table: its low byte is the number of further
    // bits to read, the 23 bits above that the table's offset in the pool.
    if (entry < 0) {
        int subBits = entry & 0xff;
        int offset = (entry >> 8) & 0x7fffff;
        // The left shift drops the bits the root has used. With rootBits 6 and subBits 3, for
        // example, the index is the seventh to ninth bit of the word. Neither count may be 0,
        // since shifting a 64-bit value by 64 is undefined.
        entry = decoderTables.huffmanPool[offset + ((bits << lookup.rootBits) >> (64 - subBits))];
    }
    length = entry & 0xff;
    x = (entry >> 8) & 0xff;
    y = (entry >> 16) & 0xff;
    return entry;
}

TEST_F(Mp3TablesTest, HuffmanTablesMatchAndEveryCodeWordDecodes) {
    int table = -1;
    int own = -1; // the table whose code words the current rows belong to
    int row = 0;
    int words = 0;
    for (const Record& r : readRecords("huffman.txt")) {
        if (r[0] == "table" || r[0] == "count1") {
            // The two count1 tables follow the numbered ones: A is 32 and any other letter 33,
            // which is why the quadruples are indexed by own - 32 below.
            table = r[0] == "table" ? number(r[1]) : (r[1] == "A" ? 32 : 33);
            const Mp3HuffmanTable& compiled = Mp3HuffmanTables[table];
            row = 0;
            own = table;
            if (r[0] == "table") {
                EXPECT_EQ(compiled.size, number(r[2])) << "table " << table;
                EXPECT_EQ(compiled.linbits, number(r[4])) << "table " << table;
                // A table that is like another shares its code words, so both must point at the
                // same range of Mp3HuffmanCodes. One that is neither like another nor has its own
                // must be empty.
                if (r[5] == "like") {
                    const Mp3HuffmanTable& like = Mp3HuffmanTables[number(r[6])];
                    EXPECT_EQ(compiled.first, like.first) << "table " << table;
                    EXPECT_EQ(compiled.count, like.count) << "table " << table;
                } else if (r[5] != "own") {
                    EXPECT_EQ(compiled.count, 0) << "table " << table;
                }
            }
            continue;
        }
        // Six fields mark a count1 row. Its four values, each 0 or 1, are packed into x with the
        // first as the highest bit: 1 0 1 1 gives 8 + 2 + 1 = 11.
        const bool quad = r.size() == 6;
        const int x =
            quad ? 8 * number(r[0]) + 4 * number(r[1]) + 2 * number(r[2]) + number(r[3]) : number(r[0]);
        const int y = quad ? 0 : number(r[1]);
        const std::string& bits = r.back();
        const Mp3HuffmanTable& compiled = Mp3HuffmanTables[own];
        // Stops the test before a surplus row would read the codes of the next table. Rows are
        // matched by position, so the file and the compiled codes must be in the same order.
        ASSERT_LT(row, compiled.count) << "table " << own;
        const Mp3HuffmanCode& code = Mp3HuffmanCodes[compiled.first + row++];
        EXPECT_EQ(code.x, x);
        EXPECT_EQ(code.y, y);
        // Length and value are both needed to tell code words apart: 0010 and 10 both have the
        // value 2.
        EXPECT_EQ(code.length, bits.size());
        EXPECT_EQ(code.bits, std::stoul(bits, nullptr, 2));

        // Whatever follows a big-value word in the stream, the lookup yields the word's values and
        // length.
        for (uint64_t tail : {uint64_t(0), ~uint64_t(0), uint64_t(0x5a5a5a5a5a5a5a5a)}) {
            if (quad) continue; // count1 words: the quadruples check below
            // The code word sits in the top bits and the tail is moved down to fill the rest:
            // after 011 come 61 bits of tail.
            uint64_t word = (std::stoull(bits, nullptr, 2) << (64 - bits.size())) | (tail >> bits.size());
            int gotX, gotY, gotLength;
            const int32_t entry = lookUp(own, word, gotX, gotY, gotLength);
            EXPECT_EQ(gotX, x) << "table " << own << " code " << bits;
            EXPECT_EQ(gotY, y) << "table " << own << " code " << bits;
            EXPECT_EQ(gotLength, static_cast<int>(bits.size())) << "table " << own << " code " << bits;
            // The length with the sign bits, one per non-zero value, and the mark of a 15.
            const int signs = (x != 0) + (y != 0);
            // Bits 24 to 28 hold the total to skip: a 5-bit word for the values 3 and 0 has one
            // sign bit and gives 6.
            EXPECT_EQ((entry >> 24) & 31, gotLength + signs) << "table " << own << " code " << bits;
            // The mark depends on the values alone and is expected even where the table's linbits
            // is 0.
            EXPECT_EQ((entry & Mp3HuffmanEscape) != 0, x == 15 || y == 15)
                << "table " << own << " code " << bits;
        }
        // The count1 lookup takes the word and its sign bits in one step: every combination of signs
        // gives the four values in order, signed, and the bits taken.
        if (quad) {
            const int signs = __builtin_popcount(x);
            for (uint32_t s = 0; s < (1u << signs); ++s) {
                // The index is the code word, then its sign bits, then zeros up to Mp3QuadBits. A
                // 5-bit word with two non-zero values uses 7 bits.
                const uint32_t prefix = (static_cast<uint32_t>(std::stoul(bits, nullptr, 2)) << signs) | s;
                const int used = static_cast<int>(bits.size()) + signs;
                const uint16_t entry = decoderTables.quadruples[own - 32][prefix << (Mp3QuadBits - used)];
                EXPECT_EQ(entry & 15, used) << "code " << bits;
                int sign = signs;
                for (int k = 0; k < 4; ++k) {
                    const bool nonZero = (x >> (3 - k)) & 1;
                    // Only a non-zero value takes a sign bit, the first one the highest, and a 1
                    // means negative. With x = 1010 and s = 01 in binary, the values are 1, 0, -1,
                    // 0.
                    const double expected = !nonZero ? 0.0 : ((s >> --sign) & 1) ? -1.0 : 1.0;
                    // The low four bits hold the length; above them each value has a two-bit index
                    // into Mp3QuadValue, the first value lowest.
                    EXPECT_EQ(Mp3QuadValue[(entry >> (4 + 2 * k)) & 3], expected)
                        << "code " << bits << " value " << k;
                }
            }
        }
        ++words;
    }
    // The loop checks only the rows it meets, so this total is what notices rows missing from the
    // end of a table.
    EXPECT_EQ(words, 1410);
}

TEST_F(Mp3TablesTest, SynthesisWindowFollowsAllRows) {
    int rows = 0;
    for (const Record& r : readRecords("window.txt")) {
        const int i = number(r[0]);
        const int k = number(r[2]);
        // The integer table is compared up to row 256; later rows are checked through the
        // decoder's window alone.
        if (i <= 256) {
            EXPECT_EQ(Mp3WindowInts[i], k) << "row " << i;
        }
        // The decoder's window holds every row, at the scale 32767.
        EXPECT_DOUBLE_EQ(decoderTables.window[i / 32][i % 32], k * 32767.0 / 65536.0) << "row " << i;
        ++rows;
    }
    EXPECT_EQ(rows, 512);
}

TEST_F(Mp3TablesTest, ScaleFactorBandsForEveryRate) {
    // The position in this list is the index into the band tables, so its order must match theirs.
    const int rates[9] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};
    int rows = 0;
    for (const Record& r : readRecords("sfb_bands.txt")) {
        // An unknown rate gives 9, the end of the list, and the assertion below stops before it is
        // used as an index.
        const int rate = static_cast<int>(std::find(rates, rates + 9, number(r[0])) - rates);
        ASSERT_LT(rate, 9) << r[0];
        const std::string& kind = r[1];
        const bool isLong = kind.rfind("long", 0) == 0;
        const uint16_t* bands = isLong ? Mp3LongBands[rate] : Mp3ShortBands[rate];
        const bool widths = kind.find("width") != std::string::npos;
        for (size_t v = 2; v < r.size(); ++v) {
            const size_t b = v - 2;
            const int expected = number(r[v]);
            // A width is the distance between neighbouring boundaries, so width rows test the same
            // table as boundary rows.
            const int compiled = widths ? bands[b + 1] - bands[b] : bands[b];
            EXPECT_EQ(compiled, expected) << r[0] << " " << kind << " " << b;
        }
        // 23 boundaries enclose 22 long bands and 14 enclose 13 short ones; a row cut short would
        // otherwise pass.
        EXPECT_EQ(r.size() - 2, static_cast<size_t>((isLong ? 23 : 14) - (widths ? 1 : 0)));
        ++rows;
    }
    EXPECT_EQ(rows, 36);
}

TEST_F(Mp3TablesTest, PretabSlenAndPartitions) {
    // With an empty file, at(0) throws and fails the test instead of reading past the end.
    const Record pretab = readRecords("pretab.txt").at(0);
    ASSERT_EQ(pretab.size(), 22u);
    for (int b = 0; b < 22; ++b) EXPECT_EQ(Mp3Pretab[b], number(pretab[b])) << b;

    int slenRows = 0;
    for (const Record& r : readRecords("slen.txt")) {
        const int s = number(r[0]);
        EXPECT_EQ(Mp3Slen[s][0], number(r[1])) << s;
        EXPECT_EQ(Mp3Slen[s][1], number(r[2])) << s;
        ++slenRows;
    }
    EXPECT_EQ(slenRows, 16);

    int partitionRows = 0;
    for (const Record& r : readRecords("mpeg2_sfb_partitions.txt")) {
        // The middle index is the block kind: 0 for long, 1 for short, 2 for any other word in the
        // file.
        const int kind = r[1] == "long" ? 0 : r[1] == "short" ? 1 : 2;
        for (int p = 0; p < 4; ++p) EXPECT_EQ(Mp3PartitionCounts[number(r[0])][kind][p], number(r[2 + p]));
        ++partitionRows;
    }
    EXPECT_EQ(partitionRows, 18);
}

TEST_F(Mp3TablesTest, Mpeg2ScaleLengthsForEveryValue) {
    int rows = 0;
    for (const Record& r : readRecords("mpeg2_slen.txt")) {
        const bool intensity = r[0] == "intensity";
        const int value = number(r[1]);
        // Intensity rows are indexed by scalefac_compress / 2; both parities select the same lengths.
        for (int s : intensity ? std::vector<int>{2 * value, 2 * value + 1} : std::vector<int>{value}) {
            const Mp3ScaleLengths lengths = mpeg2ScaleLengths(s, intensity);
            EXPECT_EQ(lengths.partitionCase, number(r[2])) << r[0] << " " << s;
            for (int p = 0; p < 4; ++p) EXPECT_EQ(lengths.slen[p], number(r[3 + p])) << r[0] << " " << s;
            EXPECT_EQ(lengths.preflag, number(r[7])) << r[0] << " " << s;
        }
        ++rows;
    }
    // 512 plain values and 256 intensity values, the latter standing for two each, cover the
    // nine-bit scalefac_compress both ways.
    EXPECT_EQ(rows, 768);
}

TEST_F(Mp3TablesTest, AliasCoefficients) {
    int rows = 0;
    for (const Record& r : readRecords("alias.txt")) {
        const int i = number(r[0]);
        EXPECT_EQ(Mp3AliasCi[i], std::stod(r[1]));
        // The constants must match exactly, while cs and ca may differ from the file's decimals by
        // a rounding error.
        EXPECT_NEAR(decoderTables.cs[i], std::stod(r[2]), 1e-15);
        EXPECT_NEAR(decoderTables.ca[i], std::stod(r[3]), 1e-15);
        ++rows;
    }
    EXPECT_EQ(rows, 8);
}

// The decoder's fast path takes small magnitudes with their sign from one table; a zero stays +0
// whatever bit follows it.
TEST_F(Mp3TablesTest, SignedPowersFollowThePowerTable) {
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(decoderTables.power[n], std::pow(static_cast<double>(n), 4.0 / 3.0)) << n;
        EXPECT_EQ(decoderTables.signedPower[n][0], decoderTables.power[n]) << n;
        EXPECT_EQ(decoderTables.signedPower[n][1], -decoderTables.power[n]) << n;
        // Equality cannot tell -0.0 from 0.0, so the sign bit is tested separately; n & 1 reaches
        // both entries of zero.
        EXPECT_FALSE(std::signbit(decoderTables.signedPower[0][n & 1]));
    }
}

} // namespace
} // namespace kax
