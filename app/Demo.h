// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Demos: a recorded run of the game that plays back exactly. A demo holds what the run started
// from (the random seed, the highscore table, the game keys, the colour depth, the keys held and
// the pointer) and an identity of the archive it was recorded with, then per frame the window
// events in the order the frame loop handled them and the frame's elapsed milliseconds. Given the
// same archive, the same start and the same events at the same times, the game repeats every frame.
// A run (the demo of one game, from its first frame to its score, which every game keeps) is a demo
// of version 2 whose start is the game's start.
//
// File format, versions 1 and 2, all numbers little-endian:
//   header   "KAXDEMO\n", u32 version, u32 seed, u32 colour depth, u8[3] game keys,
//            u8 table flag (1: a 200-byte highscore table follows, 0: none), [u8[200] table],
//            u64 archive size, u64 archive hash, input state (below);
//            version 2 goes on with u8 language (0 German, 1 English), u8 pointer seen (0: the
//            pointer's place is not known since the display mode changed), u8 beginning (0: at the
//            program's start, as --record records; 1: at a game's first frame, as a run), u8 name
//            length (0 to 10) and the name of the player whose run it is, in code page 1252 (shown
//            on the idle hub's "Demo" sign; empty while the name is not yet known)
//            The archive's identity: in version 1 the size and 64-bit FNV-1a of the archive files
//            (the archive, then in English its translation) byte for byte; in version 2 the same of
//            their contents but "Data.txt" (the collector's key, which every competition changes):
//            each file's path, a zero byte, its u32 size and its bytes, the files of each archive in
//            the order of their paths, the size counting the files' bytes
//   records  one tag byte each:
//            'E' event: u8 type (WindowEvent::Type), u8 virtual key, u8 button, i32 x, i32 y
//                (a gamepad's button is a PadButton, its stick's position is x and y)
//                (the wheel's notches are y)
//            'S' input state read again (the focus came back, the display mode changed):
//                u32[8] keys down, i32 pointer x, i32 y
//            'F' the end of a frame: u32 elapsed milliseconds (its events come before it)
//            'Z' the end of the demo: u32 frame count
// A file without its end record was cut short (the recorder flushes at least once a second, so a
// crash keeps the demo up to then); it replays up to its last whole frame.

#include "platform/system/Result.h"
#include "platform/system/WindowEvent.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace kax {

// The version the writer writes unless the start names another; the reader reads 1 and 2.
constexpr uint32_t DemoVersion = 2;
// The longest player's name a run holds, the table's.
constexpr size_t DemoMaxNameBytes = 10;

enum DemoLanguage : uint8_t { DemoLanguageGerman = 0, DemoLanguageEnglish = 1 };

struct DemoInputState {
    std::array<uint32_t, 8> keyDown = {};
    int32_t pointerX = 0, pointerY = 0;
    bool operator==(const DemoInputState&) const = default;
};

struct DemoStart {
    uint32_t version = DemoVersion;
    uint32_t seed = 0;
    uint32_t colourDepth = 16;
    std::array<uint8_t, 3> gameKeys = {};
    std::vector<uint8_t> highscoreRows; // empty or a whole table (HighscoreTableSize bytes)
    uint64_t archiveSize = 0;
    uint64_t archiveHash = 0;
    DemoInputState input;
    // Version 2 only.
    uint8_t language = DemoLanguageGerman;
    bool pointerSeen = true;
    bool beginsInGame = false; // a run: the demo begins with a game's first frame
    std::string playerName;    // code page 1252, at most DemoMaxNameBytes
    bool operator==(const DemoStart&) const = default;
};

// One thing a frame handles before it runs.
struct DemoItem {
    bool isState = false; // else an event
    WindowEvent event{WindowEvent::KeyDown};
    DemoInputState state;
};

struct DemoFrame {
    std::vector<DemoItem> items;
    uint32_t elapsedMs = 0;
};

// Sets the start's archive identity, of its version, from the archive files (the archive and, in
// English, its translation); false when one cannot be read.
bool identifyArchives(DemoStart& start, const std::vector<std::string>& archiveFiles);
// How a demo stands against the archive files it is to play with.
enum class ArchiveMatch : uint8_t {
    Same,       // it was recorded with them
    Another,    // it was recorded with another archive (or, in English, another translation)
    Unreadable, // one of them cannot be read
};
ArchiveMatch matchArchive(const DemoStart& start, const std::vector<std::string>& archiveFiles);
// A match as a check: done when it is the same, else fails with why not, naming the files.
Result<> archiveCheck(ArchiveMatch match, const std::vector<std::string>& archiveFiles);
// The check of a demo against the archive files it is to play with, the one the idle hub, the
// replays and the build's kax-demo-check make.
inline Result<> demoMatchesArchive(const DemoStart& start, const std::vector<std::string>& archiveFiles) {
    return archiveCheck(matchArchive(start, archiveFiles), archiveFiles);
}

class DemoWriter {
public:
    DemoWriter() = default;
    ~DemoWriter() { close(); }
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;

    // Creates the file (a regular file only, no link followed) and writes the header in the start's
    // version; fails with the reason when it cannot be created.
    Result<> open(const std::string& path, const DemoStart& start);
    // The same into memory (a run the game keeps): bytes() holds the demo, the end record once closed.
    void openInMemory(const DemoStart& start);
    const std::vector<uint8_t>& bytes() const { return memory_; }
    void event(const WindowEvent& event);
    void inputState(const DemoInputState& state);
    // Ends a frame; the file is flushed once at least a second of frames has gathered.
    void endFrame(uint32_t elapsedMs);
    // Writes the end record and closes the file.
    void close();
    bool isOpen() const { return file_ != nullptr || inMemory_; }
    // Fails with the first write error; done while every write succeeded.
    const Result<>& status() const { return status_; }

private:
    void put(const void* bytes, size_t size);
    void putU32(uint32_t value);
    void check(bool written);

    void writeHeader(const DemoStart& start);

    std::FILE* file_ = nullptr;
    bool inMemory_ = false;
    std::vector<uint8_t> memory_;
    Result<> status_;
    uint32_t frames_ = 0;
    uint32_t unflushedMs_ = 0;
};

// A demo of a whole game is about 30 KB; a file past this bound is none.
constexpr size_t DemoMaxBytes = 64u << 20;
// What the reader hands on stays within what real input has: the pointer on the picture, a frame of
// at most ten minutes, a few wheel notches.
constexpr int32_t DemoMaxX = 639, DemoMaxY = 479;
constexpr uint32_t DemoMaxFrameMs = 600000;
constexpr int32_t DemoMaxNotches = 100;

class DemoReader {
public:
    // Reads a regular file of at most DemoMaxBytes and its header; fails with a one-line reason.
    Result<> open(const std::string& path);
    // The same over a demo's bytes; name stands for the file in the reasons.
    Result<> openBytes(std::vector<uint8_t> bytes, const std::string& name);
    const DemoStart& start() const { return start_; }
    // The next frame; false at the end of the demo. A damaged or cut-short rest ends it too, and
    // status() says why.
    bool nextFrame(DemoFrame& frame);
    // Fails with the reason once a damaged or cut-short rest ended the demo.
    const Result<>& status() const { return status_; }
    uint32_t framesRead() const { return framesRead_; }

private:
    bool read(void* out, size_t size);
    bool readU32(uint32_t& value);
    bool readState(DemoInputState& state);
    bool readRunStart();
    // An event or an input state, whose tag was read.
    enum class ItemRead : uint8_t { Read, CutShort, Damaged };
    ItemRead readItem(uint8_t tag, DemoItem& item);

    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
    DemoStart start_;
    Result<> status_;
    uint32_t framesRead_ = 0;
    bool ended_ = false;
};

// The demo with name as its player's (the rest of its start and its frames as they were); the demo
// as it came when it cannot be read.
std::vector<uint8_t> demoWithName(std::span<const uint8_t> demo, const std::string& name);
// The demo with the game's default highscore table in its start in place of the one it began with
// (the player's own table, which names whoever else played on that machine), the rest of its start
// and its frames as they were: a run as it is shown to others. Nothing in the game reads the table
// before the game's end, so the run replays to the same score. The demo as it came when it cannot
// be read.
std::vector<uint8_t> demoWithDefaultTable(std::span<const uint8_t> demo);
// A game's inputs, whoever played it and wherever: the random seed it began with and its first
// frames (all when frames is 0), rewritten as a demo. The rest of the start is left out (the
// player's name and table, the settings and input state it began with), since a copy may change
// any of it and keep its score: two copies of one game are alike however their starts were changed
// and whatever follows the frame the game ended in. The demo as it came when it cannot be read.
std::vector<uint8_t> demoInputs(std::span<const uint8_t> demo, uint32_t frames = 0);

// Writes an item as it was read.
inline void copyItem(const DemoItem& item, DemoWriter& writer) {
    if (item.isState)
        writer.inputState(item.state);
    else
        writer.event(item.event);
}

// Every frame still to read into the writer, each item through put (which writes it, or not, or
// another in its place), and the frame's end after them: a demo rewritten with a changed start or
// changed input.
template <class Put = decltype(&copyItem)>
void copyFrames(DemoReader& reader, DemoWriter& writer, Put put = &copyItem) {
    for (DemoFrame frame; reader.nextFrame(frame);) {
        for (const DemoItem& item : frame.items) put(item, writer);
        writer.endFrame(frame.elapsedMs);
    }
}

} // namespace kax
