// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups in archives made by our writer and in hand-damaged ones.

#include "storage/ArchiveFormat.h"
#include "storage/ArchiveWriter.h"
#include "storage/Bytes.h"
#include "storage/StorageArchive.h"
#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kax {
namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriter writer;
        ASSERT_TRUE(writer.add("GameRules.txt", bytesOf("rules")));
        ASSERT_TRUE(writer.add("Music/Intro.mp3", bytesOf("intro")));
        ASSERT_TRUE(writer.add("Music/Deep/Amb1.mp3", bytesOf("amb")));
        ASSERT_TRUE(writer.add("\xC4pfel.txt", bytesOf("apples"))); // "Äpfel" in code page 1252
        ASSERT_TRUE(writer.add("Empty.txt", {}));
        image = writer.build();
        open(image);
    }

    void open(const std::vector<uint8_t>& bytes) {
        archive.close();
        path = dir.path() + "/test.stg";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(archive.open(path));
    }

    std::string read(const char* name) {
        ArchiveEntry entry(&archive);
        if (!archive.lookup(name, entry)) return "<missing>";
        return std::string(reinterpret_cast<const char*>(entry.data), entry.dataSize);
    }

    TempDir dir;
    std::string path;
    std::vector<uint8_t> image;
    StorageArchive archive;
};

TEST_F(ArchiveTest, FindsPathsAsTheGameSpellsThem) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"GameRules.txt", "rules"},
        {"gamerules.txt", "rules"},
        {"GAMERULES.TXT", "rules"},
        {"Music/Intro.mp3", "intro"},
        {"music\\intro.mp3", "intro"},
        {"Music\\\\Intro.mp3", "intro"}, // doubled separators
        {"Music//\\Deep/Amb1.mp3", "amb"},
        {"Music\\Intro.mp3\\", "<missing>"}, // trailing separator
        {"Music\\", "<missing>"},
        {"GameRules.txt/x", "<missing>"}, // a file used as a directory
        {"\\GameRules.txt", "<missing>"}, // leading separator: empty first component
        {"", "<missing>"},
        {"Intro.mp3", "<missing>"},
        {"\xC4pfel.txt", "apples"},
        {"\xE4pfel.txt", "<missing>"}, // same hash, but only A-Z fold in the comparison
        {"Empty.txt", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.path), c.expected) << c.path;
}

TEST_F(ArchiveTest, FailedLookupEmptiesTheEntry) {
    ArchiveEntry entry(&archive);
    ASSERT_TRUE(archive.lookup("GameRules.txt", entry));
    EXPECT_FALSE(archive.lookup("NoSuchFile", entry));
    EXPECT_EQ(entry.dataSize, 0u);
    EXPECT_EQ(entry.data, nullptr);
    EXPECT_FALSE(archive.lookup(static_cast<const char*>(nullptr), entry));
}

TEST_F(ArchiveTest, EntryMapsOnlyInsideTheFile) {
    ArchiveEntry entry(&archive);
    ASSERT_TRUE(archive.lookup("GameRules.txt", entry));
    EXPECT_NE(entry.map(0, 5, nullptr), nullptr);
    EXPECT_NE(entry.map(5, 0, nullptr), nullptr);
    EXPECT_EQ(entry.map(4, 2, nullptr), nullptr);
    EXPECT_EQ(entry.map(0xFFFFFFFF, 2, nullptr), nullptr);
    MappedRange range;
    EXPECT_NE(range.map(entry, 1, 4), nullptr);
    range.release();
    range.release();
    EXPECT_EQ(range.pointer(), nullptr);
}

// An update or a full disk cuts the file short while the game runs: what was opened still reads
// as it was (from a mapping, the next read would end the program with SIGBUS).
TEST_F(ArchiveTest, AFileCutShortAfterOpeningStillReadsAsItWas) {
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    EXPECT_EQ(read("GameRules.txt"), "rules");
    EXPECT_EQ(read("Music/Deep/Amb1.mp3"), "amb");
    EXPECT_EQ(read("\xC4pfel.txt"), "apples");
}

TEST_F(ArchiveTest, ListsEveryFile) {
    std::vector<std::string> names;
    ASSERT_TRUE(archive.forEachFile(
        [](void* out, const std::string& name, uint32_t size) {
            static_cast<std::vector<std::string>*>(out)->push_back(name + ":" + std::to_string(size));
        },
        &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Empty.txt:0", "GameRules.txt:5", "Music/Deep/Amb1.mp3:3",
                                               "Music/Intro.mp3:5", "\xC4pfel.txt:6"}));
}

// A translation's files take the place of the archive's own; the rest still come from the archive,
// and closing the archive closes both.
TEST_F(ArchiveTest, ATranslationIsLookedUpFirst) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.add("gamerules.TXT", bytesOf("the rules")));
    ASSERT_TRUE(writer.add("Music/Intro.mp3", bytesOf("english intro")));
    const std::vector<uint8_t> english = writer.build();
    const std::string englishPath = dir.path() + "/test-en.stg";
    std::ofstream(englishPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(english.data()), std::streamsize(english.size()));
    EXPECT_FALSE(archive.openTranslation(dir.path() + "/missing-en.stg"));
    EXPECT_FALSE(archive.openTranslation(path + "/not-a-file"));
    ASSERT_TRUE(archive.openTranslation(englishPath));
    EXPECT_EQ(read("GameRules.txt"), "the rules");
    EXPECT_EQ(read("Music\\Intro.mp3"), "english intro");
    EXPECT_EQ(read("Music/Deep/Amb1.mp3"), "amb");
    EXPECT_EQ(read("Missing.txt"), "<missing>");
    archive.close();
    EXPECT_EQ(read("GameRules.txt"), "<missing>");
    StorageArchive closed;
    EXPECT_FALSE(closed.openTranslation(englishPath)); // only over an open archive
}

// A translation cut short or damaged would fail its lookups quietly, and every file would come from
// the archive of the other language instead: it does not open.
TEST_F(ArchiveTest, ATranslationMustHoldWhatItsDirectoryNames) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.add("GameRules.txt", bytesOf("the rules")));
    ASSERT_TRUE(writer.add("Music/Intro.mp3", bytesOf("english intro")));
    const std::vector<uint8_t> english = writer.build();
    const std::string englishPath = dir.path() + "/test-en.stg";
    for (size_t cut : {size_t(20), english.size() / 2, english.size() - 1}) {
        std::ofstream(englishPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(english.data()), std::streamsize(cut));
        const Result<> opened = archive.openTranslation(englishPath);
        EXPECT_FALSE(opened) << cut;
        EXPECT_EQ(opened.reason().rfind("damaged", 0), 0u) << opened.reason();
        EXPECT_EQ(read("GameRules.txt"), "rules") << "the archive stays open on its own";
    }
}

// Only a regular file is an archive: a FIFO in its place is refused at once, without waiting for a
// writer (the test gives the open one if it waits, so that it ends either way).
TEST_F(ArchiveTest, AFifoIsRefusedAtOnce) {
    const std::string fifo = dir.path() + "/fifo.stg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    Result<> opened;
    std::thread opener([&] {
        StorageArchive other;
        opened = other.open(fifo);
        done = true;
    });
    const bool atOnce = eventually([&] { return done.load(); });
    if (!atOnce) close(::open(fifo.c_str(), O_WRONLY)); // lets a waiting open go on
    opener.join();
    EXPECT_TRUE(atOnce);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.reason(), "not a regular file");
    EXPECT_FALSE(archive.openTranslation(fifo));
    EXPECT_EQ(archive.open(dir.path()).reason(), "a folder, not a file");
    EXPECT_EQ(archive.open(dir.path() + "/none.stg").reason(), "No such file or directory");
}

TEST_F(ArchiveTest, HeaderIsChecked) {
    std::vector<uint8_t> twelve(image.begin(), image.begin() + 12);
    std::vector<uint8_t> badMagic = image;
    badMagic[3] = '1';
    std::vector<uint8_t> badVersion = image;
    writeLe32(&badVersion[4], 2);
    for (const auto& bytes : {twelve, badMagic, badVersion}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        StorageArchive other;
        EXPECT_FALSE(other.open(path));
        EXPECT_FALSE(other.isOpen());
    }
    StorageArchive missing;
    EXPECT_FALSE(missing.open(dir.path() + "/none.stg"));
    missing.close();
    missing.close();
}

// Every offset of the first record's chain points outside the file in turn: lookups fail, never crash.
TEST_F(ArchiveTest, DamagedOffsetsFailTheLookup) {
    const uint32_t root = readLe32(&image[8]);
    const uint32_t table = readLe32(&image[root + NodeBucketTable]);
    const uint32_t bits = image[root + NodeBucketBits];
    const uint32_t bucket =
        table + ArchiveBucketSize * (archiveNameHash("GameRules.txt") & ((1u << bits) - 1));
    const uint32_t record = readLe32(&image[bucket]);
    const auto huge = uint32_t(image.size() + 1);
    struct Damage {
        uint32_t at;
        uint32_t value;
        int width;
    } damages[] = {
        {8, huge, 4},                    // root node
        {8, huge - 10, 4},               // root node straddling the end
        {root + NodeBucketBits, 31, 1},  // bucket table far too large
        {root + NodeBucketBits, 200, 1}, // more than 31 bucket bits
        {root + NodeBucketTable, huge, 4},
        {root + NodeRecordStride, 3, 2},        // stride below one record
        {bucket, huge, 4},                      // first record
        {bucket + 4, 0x7FFFFFFF, 4},            // record count
        {record + RecordNameLength, 0xFFFF, 2}, // name running past the end
        {record + RecordDataOffset, huge, 4},   // data outside
        {record + RecordDataSize, 0xFFFFFFF0, 4},
    };
    for (const auto& d : damages) {
        std::vector<uint8_t> bytes = image;
        if (d.width == 1) bytes[d.at] = uint8_t(d.value);
        if (d.width == 2) writeLe16(&bytes[d.at], uint16_t(d.value));
        if (d.width == 4) writeLe32(&bytes[d.at], d.value);
        open(bytes);
        ArchiveEntry entry(&archive);
        EXPECT_FALSE(archive.lookup("GameRules.txt", entry)) << "damage at " << d.at;
        EXPECT_EQ(entry.data, nullptr);
        archive.lookup("Music/Deep/Amb1.mp3", entry);
        archive.forEachFile([](void*, const std::string&, uint32_t) {}, nullptr);
    }
}

// Two directory entries of the root lead back to it: a walk that followed both would double its
// work at every level. Each node is walked once and the listing reports the damage.
TEST_F(ArchiveTest, ListingEndsOnDirectoriesThatLoopBackTwice) {
    const uint32_t root = ArchiveHeaderSize, table = root + ArchiveNodeSize,
                   records = table + ArchiveBucketSize;
    const uint32_t stride = ArchiveRecordFixedSize + 1;
    std::vector<uint8_t> bytes(records + 2 * stride);
    std::copy(ArchiveMagic, ArchiveMagic + 4, bytes.begin());
    writeLe32(&bytes[4], ArchiveVersion);
    writeLe32(&bytes[8], root);
    writeLe32(&bytes[root + NodeBucketTable], table);
    writeLe16(&bytes[root + NodeRecordStride], uint16_t(stride));
    writeLe32(&bytes[table], records);
    writeLe32(&bytes[table + 4], 2);
    for (uint32_t i = 0; i < 2; ++i) {
        uint8_t* r = &bytes[records + i * stride];
        writeLe16(r + RecordNameLength, 1);
        r[RecordName] = uint8_t('a' + i);
        writeLe32(r + RecordNameHash,
                  archiveNameHash(std::string_view(reinterpret_cast<char*>(r + RecordName), 1)));
        r[RecordIsDirectory] = 1;
        writeLe32(r + RecordDataOffset, root);
    }
    open(bytes);
    EXPECT_FALSE(archive.forEachFile([](void*, const std::string&, uint32_t) {}, nullptr));
}

TEST(ArchiveNameHash, FoldsTheCodePageCapitals) {
    EXPECT_EQ(archiveNameHash("abc"), 0x00616260u);
    EXPECT_EQ(archiveNameHash("ABC"), 0x00616260u);
    EXPECT_EQ(archiveNameHash("\xC4"), archiveNameHash("\xE4"));
    EXPECT_EQ(archiveNameHash("\x8A\x8C\x8E\x9F"), archiveNameHash("\x9A\x9C\x9E\xFF"));
    EXPECT_NE(archiveNameHash("\xD7"), archiveNameHash("\xF7")); // the multiplication sign stays
    EXPECT_EQ(archiveNameHash("\xFF"), 0xFFFFFFFFu);             // sign extension
}

} // namespace
} // namespace kax
