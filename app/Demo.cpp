// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Demo.h"

#include "platform/system/SmallFile.h"
#include "platform/system/UserFile.h"
#include "storage/MappedFile.h"
#include "storage/StorageArchive.h"
#include "table/HighscoreTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

namespace kax {
namespace {

// Writes and reads demos as a header followed by tagged little-endian records, and computes the
// archive identity that ties a demo to its data. A DemoWriter starts with open or openInMemory,
// takes the events and input states of a frame before its endFrame, and finishes with close, which
// adds the frame count. A DemoReader parses the header in openBytes, then nextFrame gathers items
// up to a frame's end until it returns false, and status() tells a proper end from a damaged one.
// The functions at the end join the two: they read a demo from memory and write it again with a
// changed start.
constexpr char DemoMagic[8] = {'K', 'A', 'X', 'D', 'E', 'M', 'O', '\n'};
// Measured in the frames' own elapsed milliseconds, not by a clock.
constexpr uint32_t FlushEveryMs = 1000;

enum DemoTag : uint8_t { TagEvent = 'E', TagState = 'S', TagFrame = 'F', TagEnd = 'Z' };

constexpr uint64_t FnvOffset = 0xCBF29CE484222325ull, FnvPrime = 0x100000001B3ull;

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    // Shifting makes the order independent of the host: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void appendU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// 40 bytes: eight key words, then x and y. readState has to read them in the same order.
void appendState(std::vector<uint8_t>& out, const DemoInputState& state) {
    for (uint32_t word : state.keyDown) appendU32(out, word);
    appendU32(out, uint32_t(state.pointerX));
    appendU32(out, uint32_t(state.pointerY));
}

// A stick reports each axis as a signed 16-bit value; a pointer lies on the picture.
void clampToRealInput(WindowEvent& event) {
    // The wheel uses only y, so x is set to 0 whatever the file says.
    if (event.type == WindowEvent::MouseWheel) {
        event.x = 0;
        event.y = std::clamp(event.y, -DemoMaxNotches, DemoMaxNotches);
    } else if (event.type == WindowEvent::PadStick) {
        event.x = std::clamp(event.x, -32768, 32767);
        event.y = std::clamp(event.y, -32768, 32767);
    } else {
        // Key and button events land here too, so their coordinates are also kept within the
        // picture.
        event.x = std::clamp(event.x, 0, DemoMaxX);
        event.y = std::clamp(event.y, 0, DemoMaxY);
    }
}

// The identity in the making. add changes only the hash; the callers add to size themselves,
// because hashContents also hashes paths and lengths that the size must not count.
struct Fnv {
    uint64_t hash = FnvOffset;
    uint64_t size = 0;
    void add(const uint8_t* bytes, size_t count) {
        // The exclusive or comes before the multiplication, as FNV-1a requires; the unsigned
        // product wraps modulo 2^64.
        for (size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * FnvPrime;
    }
};

// Version 1: the files byte for byte (regular files only, so a FIFO in an archive's place does not
// wait for a writer).
bool hashFiles(const std::vector<std::string>& paths, Fnv& fnv) {
    // The files run into one hash with nothing between them, so their order matters but their
    // boundaries do not: "ab" and "c" hash like "a" and "bc".
    for (const std::string& path : paths) {
        MappedFile file;
        if (!file.open(path)) return false;
        if (file.view() != nullptr) fnv.add(file.view(), file.size());
        fnv.size += file.size();
    }
    return true;
}

// The collector's key, which a competition's own archive replaces.
bool isKeyRecord(const std::string& path) {
    // The length is compared first, so std::equal stays within both strings. "DATA.TXT" matches, a
    // path with a folder in front does not. The cast keeps std::tolower from getting a negative
    // char.
    return path.size() == 8 && std::equal(path.begin(), path.end(), "data.txt",
                                          [](char a, char b) { return std::tolower(uint8_t(a)) == b; });
}

// Version 2: the archives' files but the key record, each archive's in the order of their paths.
bool hashContents(const std::vector<std::string>& paths, Fnv& fnv) {
    for (const std::string& path : paths) {
        StorageArchive archive;
        std::vector<std::string> files;
        if (!archive.open(path)) return false;
        const bool listed = archive.forEachFile(
            [](void* context, const std::string& file, uint32_t) {
                static_cast<std::vector<std::string>*>(context)->push_back(file);
            },
            &files);
        if (!listed) return false;
        // Without sorting, two archives with the same files listed in a different order would get
        // different identities.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            if (isKeyRecord(file)) continue;
            ArchiveEntry entry(&archive);
            if (!archive.lookup(file, entry)) return false;
            // The length is hashed as four bytes, low byte first, so hosts of either byte order
            // agree. Together with the zero after the path it marks where each file ends.
            uint8_t size[4];
            for (int i = 0; i < 4; ++i) size[i] = uint8_t(entry.dataSize >> (8 * i));
            fnv.add(reinterpret_cast<const uint8_t*>(file.c_str()), file.size() + 1); // with its zero
            fnv.add(size, sizeof size);
            if (entry.data != nullptr) fnv.add(entry.data, entry.dataSize);
            fnv.size += entry.dataSize;
        }
    }
    return true;
}

} // namespace

bool identifyArchives(DemoStart& start, const std::vector<std::string>& archiveFiles) {
    Fnv fnv;
    // start keeps its old identity when a file cannot be read, since both fields are set only
    // afterwards.
    if (!(start.version == 1 ? hashFiles(archiveFiles, fnv) : hashContents(archiveFiles, fnv))) return false;
    start.archiveSize = fnv.size;
    start.archiveHash = fnv.hash;
    return true;
}

ArchiveMatch matchArchive(const DemoStart& start, const std::vector<std::string>& archiveFiles) {
    // The copy carries the demo's version, so the archives are identified by the method the demo
    // was recorded with, and the recorded values remain for the comparison.
    DemoStart identified = start;
    if (!identifyArchives(identified, archiveFiles)) return ArchiveMatch::Unreadable;
    const bool same =
        identified.archiveSize == start.archiveSize && identified.archiveHash == start.archiveHash;
    return same ? ArchiveMatch::Same : ArchiveMatch::Another;
}

Result<> archiveCheck(ArchiveMatch match, const std::vector<std::string>& archiveFiles) {
    if (match == ArchiveMatch::Same) return {};
    if (match == ArchiveMatch::Unreadable) return Failure{archiveFiles.back() + " cannot be read"};
    // The list must hold at least one file. For two files A and B the reason ends in "than A with
    // B".
    std::string files = archiveFiles.front();
    for (size_t i = 1; i < archiveFiles.size(); ++i) files += " with " + archiveFiles[i];
    return Failure{"recorded with another archive than " + files};
}

// Writing.

Result<> DemoWriter::open(const std::string& path, const DemoStart& start) {
    // A demo still open gets its end record first. Only then is the status cleared, so an error
    // from that close does not carry over to the new demo.
    close();
    status_ = {};
    const Result<std::FILE*> file = createUserFile(path);
    if (!file) return Failure{file.reason()};
    file_ = *file;
    writeHeader(start);
    // The header reaches the file before the first frame. A write error here shows in status(),
    // not in the result of open.
    check(std::fflush(file_) == 0);
    return {};
}

void DemoWriter::openInMemory(const DemoStart& start) {
    close();
    status_ = {};
    memory_.clear();
    // Has to be set before writeHeader, because put chooses its target by it.
    inMemory_ = true;
    writeHeader(start);
}

void DemoWriter::writeHeader(const DemoStart& start) {
    std::vector<uint8_t> header(std::begin(DemoMagic), std::end(DemoMagic));
    appendU32(header, start.version);
    appendU32(header, start.seed);
    appendU32(header, start.colourDepth);
    header.insert(header.end(), start.gameKeys.begin(), start.gameKeys.end());
    // Rows of another length are written as no table, since the reader expects exactly
    // HighscoreTableSize bytes after a flag of 1.
    const bool hasTable = start.highscoreRows.size() == HighscoreTableSize;
    header.push_back(hasTable ? 1 : 0);
    if (hasTable) header.insert(header.end(), start.highscoreRows.begin(), start.highscoreRows.end());
    appendU64(header, start.archiveSize);
    appendU64(header, start.archiveHash);
    appendState(header, start.input);
    if (start.version >= 2) {
        // The cut to DemoMaxNameBytes keeps the length within its single byte and within what
        // readRunStart accepts.
        const size_t nameBytes = std::min(start.playerName.size(), DemoMaxNameBytes);
        header.push_back(start.language);
        header.push_back(start.pointerSeen ? 1 : 0);
        header.push_back(start.beginsInGame ? 1 : 0);
        header.push_back(uint8_t(nameBytes));
        header.insert(header.end(), start.playerName.begin(),
                      start.playerName.begin() + ptrdiff_t(nameBytes));
    }
    put(header.data(), header.size());
    // The count restarts with each demo, as the end record must match this demo's frames alone.
    frames_ = 0;
    unflushedMs_ = 0;
}

// With neither target open the bytes are dropped, so event and inputState do nothing before open
// or after close.
void DemoWriter::put(const void* bytes, size_t size) {
    if (inMemory_) {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        memory_.insert(memory_.end(), begin, begin + size);
    } else if (file_ != nullptr) {
        check(std::fwrite(bytes, 1, size, file_) == size);
    }
}

void DemoWriter::check(bool written) {
    // Keeps only the first failure. errno is read straight after the failed call, before something
    // else can change it.
    if (!written && status_) status_ = Failure{errno != 0 ? std::strerror(errno) : "a write failed"};
}

void DemoWriter::putU32(uint32_t value) {
    std::vector<uint8_t> bytes;
    appendU32(bytes, value);
    put(bytes.data(), bytes.size());
}

void DemoWriter::event(const WindowEvent& e) {
    // 12 bytes: the tag, three single bytes and two coordinates. A negative coordinate goes out as
    // its two's complement bits, which readItem casts back.
    std::vector<uint8_t> record = {TagEvent, uint8_t(e.type), e.vk, e.button};
    appendU32(record, uint32_t(e.x));
    appendU32(record, uint32_t(e.y));
    put(record.data(), record.size());
}

void DemoWriter::inputState(const DemoInputState& state) {
    std::vector<uint8_t> record = {TagState};
    appendState(record, state);
    put(record.data(), record.size());
}

void DemoWriter::endFrame(uint32_t elapsedMs) {
    // Without this, frames that are not written would still be counted.
    if (!isOpen()) return;
    const uint8_t tag = TagFrame;
    put(&tag, 1);
    putU32(elapsedMs);
    ++frames_;
    unflushedMs_ += elapsedMs;
    // Frames of 16 ms are flushed after the 63rd, when the sum reaches 1008.
    if (file_ != nullptr && unflushedMs_ >= FlushEveryMs) {
        check(std::fflush(file_) == 0);
        unflushedMs_ = 0;
    }
}

void DemoWriter::close() {
    // Makes a second close harmless, including the destructor's after an explicit one.
    if (!isOpen()) return;
    const uint8_t tag = TagEnd;
    put(&tag, 1);
    putU32(frames_);
    // fclose writes out what is still buffered, so a full disk may show only here. The in-memory
    // bytes are kept for bytes().
    if (file_ != nullptr) check(std::fclose(file_) == 0);
    file_ = nullptr;
    inMemory_ = false;
}

// Reading.

bool DemoReader::read(void* out, size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap, as at_ + size could. A failed read
    // leaves at_ where it was.
    if (bytes_.size() - at_ < size) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
}

bool DemoReader::readU32(uint32_t& value) {
    uint8_t b[4];
    if (!read(b, 4)) return false;
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would not fit when shifted by 24.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool DemoReader::readState(DemoInputState& state) {
    for (uint32_t& word : state.keyDown)
        if (!readU32(word)) return false;
    uint32_t x = 0, y = 0;
    if (!readU32(x) || !readU32(y)) return false;
    // The cast restores the sign before clamping: 0xFFFFFFFF is -1 and becomes 0, not 639.
    state.pointerX = std::clamp(int32_t(x), 0, DemoMaxX);
    state.pointerY = std::clamp(int32_t(y), 0, DemoMaxY);
    return true;
}

bool DemoReader::readRunStart() {
    uint8_t head[4];
    // The flags may only be 0 or 1 and the name's length at most 10; other values make the header
    // count as damaged.
    if (!read(head, 4) || head[0] > DemoLanguageEnglish || head[1] > 1 || head[2] > 1 ||
        head[3] > DemoMaxNameBytes)
        return false;
    start_.language = head[0];
    start_.pointerSeen = head[1] == 1;
    start_.beginsInGame = head[2] == 1;
    // The string gets its length first, as read copies straight into it. An empty name reads zero
    // bytes and succeeds.
    start_.playerName.assign(head[3], '\0');
    return read(start_.playerName.data(), head[3]);
}

Result<> DemoReader::open(const std::string& path) {
    *this = DemoReader();
    SmallFile file = readSmallFile(path, DemoMaxBytes);
    if (file.status != SmallFileStatus::Read) return Failure{path + ": cannot be read (" + file.reason + ")"};
    return openBytes({file.bytes.begin(), file.bytes.end()}, path);
}

Result<> DemoReader::openBytes(std::vector<uint8_t> bytes, const std::string& path) {
    *this = DemoReader();
    // bytes is a parameter of its own, so the reset of the reader above does not touch it.
    bytes_ = std::move(bytes);
    char magic[sizeof DemoMagic];
    if (!read(magic, sizeof magic) || std::memcmp(magic, DemoMagic, sizeof magic) != 0)
        return Failure{path + ": not a Kax demo"};
    uint32_t version = 0;
    // A version that is itself cut short is not reported here. read has not advanced and fewer
    // than four bytes are left, so the seed fails next and the header is called cut short.
    if (readU32(version) && (version < 1 || version > DemoVersion))
        return Failure{path + ": demo version " + std::to_string(version) +
                       ", this Kax plays versions 1 to " + std::to_string(DemoVersion)};
    start_.version = version;
    uint8_t hasTable = 0;
    uint32_t low = 0, high = 0;
    // The chain stops at the first failed read, and whole carries that failure through the steps
    // below.
    bool whole = readU32(start_.seed) && readU32(start_.colourDepth) && read(start_.gameKeys.data(), 3) &&
                 read(&hasTable, 1) && hasTable <= 1;
    if (whole && hasTable) {
        start_.highscoreRows.resize(HighscoreTableSize);
        whole = read(start_.highscoreRows.data(), HighscoreTableSize);
    }
    whole = whole && readU32(low) && readU32(high);
    // The low word comes first in the file. After a failed read this value means nothing, but the
    // check of whole below then refuses the demo.
    start_.archiveSize = uint64_t(high) << 32 | low;
    whole = whole && readU32(low) && readU32(high);
    start_.archiveHash = uint64_t(high) << 32 | low;
    // For version 1 the fields of version 2 keep the defaults of DemoStart.
    whole = whole && readState(start_.input) && (version < 2 || readRunStart());
    if (!whole) return Failure{path + ": the demo's header is damaged or cut short"};
    if (start_.colourDepth != 16 && start_.colourDepth != 24 && start_.colourDepth != 32)
        return Failure{path + ": the demo was recorded at " + std::to_string(start_.colourDepth) +
                       " bits per pixel, which no display of Kax offers"};
    return {};
}

DemoReader::ItemRead DemoReader::readItem(uint8_t tag, DemoItem& item) {
    if (tag == TagState) {
        item.isState = true;
        return readState(item.state) ? ItemRead::Read : ItemRead::CutShort;
    }
    // The length of a record follows from its tag, so after an unknown tag there is no telling
    // where the next record begins.
    if (tag != TagEvent) return ItemRead::Damaged;
    uint8_t head[3];
    uint32_t x = 0, y = 0;
    if (!read(head, 3) || !readU32(x) || !readU32(y)) return ItemRead::CutShort;
    // The bound on the button depends on the type: PadButtonCount values for a gamepad, 0 to 2 for
    // the others.
    const bool padButton = head[0] == WindowEvent::PadButtonDown || head[0] == WindowEvent::PadButtonUp;
    // Checked before the cast below, so an unknown type never becomes a WindowEvent.
    if (head[0] > WindowEvent::PointerPlaced || head[2] > (padButton ? PadButtonCount - 1 : 2))
        return ItemRead::Damaged;
    item.event = {WindowEvent::Type(head[0]), head[1], head[2], int32_t(x), int32_t(y)};
    clampToRealInput(item.event);
    return ItemRead::Read;
}

bool DemoReader::nextFrame(DemoFrame& frame) {
    frame = DemoFrame();
    if (ended_) return false;
    // Remembered so that a frame cut off in the middle can be given back as unread.
    const size_t frameStart = at_;
    for (;;) {
        uint8_t tag = 0;
        // Leaving the loop by break always means the bytes ran out; the other ways out return
        // directly.
        if (!read(&tag, 1)) break;
        if (tag == TagFrame) {
            if (!readU32(frame.elapsedMs)) break;
            frame.elapsedMs = std::min(frame.elapsedMs, DemoMaxFrameMs);
            ++framesRead_;
            return true;
        }
        if (tag == TagEnd) {
            uint32_t count = 0;
            ended_ = true;
            // Items gathered without a frame record after them also count as damage: in a whole
            // demo the end record directly follows a frame's end or the header.
            if (!readU32(count) || count != framesRead_ || !frame.items.empty())
                status_ = Failure{"the demo is damaged: its end does not match its frames"};
            return false;
        }
        DemoItem item;
        const ItemRead got = readItem(tag, item);
        if (got == ItemRead::CutShort) break;
        if (got == ItemRead::Damaged) {
            // Later calls return false at once, so the damaged rest is never read again.
            ended_ = true;
            status_ = Failure{"the demo is damaged after frame " + std::to_string(framesRead_)};
            return false;
        }
        frame.items.push_back(item);
    }
    // The incomplete frame is not counted. Its items may still be in frame, so a caller must not
    // use it after false.
    at_ = frameStart;
    ended_ = true;
    status_ = Failure{"the demo is cut short after frame " + std::to_string(framesRead_) +
                      "; replayed up to there"};
    return false;
}

namespace {

// The demo with the start startOf makes of its own, and no more than frames of its frames (0: all).
template <class Start>
std::vector<uint8_t> rewritten(std::span<const uint8_t> demo, Start startOf, uint32_t frames) {
    DemoReader reader;
    // The result converts to true on success, so bytes with an unreadable header come back
    // unchanged.
    if (!reader.openBytes({demo.begin(), demo.end()}, "the demo")) return {demo.begin(), demo.end()};
    const DemoStart start = startOf(reader.start());
    DemoWriter writer;
    writer.openInMemory(start);
    DemoFrame frame;
    // The limit is tested before reading, so with frames at 3 the fourth frame is never read. A
    // shorter demo simply ends earlier.
    for (uint32_t n = 0; (frames == 0 || n < frames) && reader.nextFrame(frame); ++n) {
        // The items are those the reader has already clamped, so out-of-range input is written
        // back within its bounds.
        for (const DemoItem& item : frame.items) copyItem(item, writer);
        writer.endFrame(frame.elapsedMs);
    }
    // Must come before bytes() is taken, as it adds the end record. The count is that of the
    // copied frames, so a shortened or cut-off demo comes out whole.
    writer.close();
    return writer.bytes();
}

} // namespace

std::vector<uint8_t> demoWithName(std::span<const uint8_t> demo, const std::string& name) {
    return rewritten(
        demo,
        [&name](DemoStart start) {
            // start is a copy, so the reader's stays as it was. In a version 1 demo the name has
            // no place, and writeHeader leaves it out.
            start.playerName = name.substr(0, DemoMaxNameBytes);
            return start;
        },
        0);
}

std::vector<uint8_t> demoWithDefaultTable(std::span<const uint8_t> demo) {
    return rewritten(
        demo,
        [](DemoStart start) {
            // A demo recorded without a table stays without one.
            if (!start.highscoreRows.empty()) {
                const auto rows = HighscoreTable().rawBytes();
                start.highscoreRows.assign(rows.begin(), rows.end());
            }
            return start;
        },
        0);
}

std::vector<uint8_t> demoInputs(std::span<const uint8_t> demo, uint32_t frames) {
    return rewritten(
        demo,
        [](const DemoStart& start) {
            // What is not copied keeps the defaults of DemoStart, the same for each demo. The
            // colour depth is then 16, which openBytes accepts, so the result can be read again.
            DemoStart bare;
            bare.version = start.version;
            bare.beginsInGame = start.beginsInGame;
            bare.seed = start.seed;
            return bare;
        },
        frames);
}

} // namespace kax
